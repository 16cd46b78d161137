#pragma once

#include "app/ui/ArchiveScreen.h"

namespace app {

// "자료 백업": the day's archive of the club's data on the operator's word.
class TFrmBackup : public ArchiveScreen
{
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget *parent = nullptr);

    void btnSaveClick();

    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace app
