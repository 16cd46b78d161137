#pragma once

#include "app/ui/ArchiveScreen.h"

namespace app {

struct RestoreResult;

// "자료복구": the club's data from a chosen archive, after a safety archive
// of the data as it is.
class TFrmRestore : public ArchiveScreen
{
    Q_OBJECT
public:
    explicit TFrmRestore(QWidget *parent = nullptr);

    void btnRestoreClick();

    QPushButton *btnRestore = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void offerImport(const QString &archive);
    void tellOutcome(const RestoreResult &result);
};

} // namespace app
