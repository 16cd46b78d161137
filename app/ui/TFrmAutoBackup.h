#pragma once

#include "app/ui/ArchiveScreen.h"

namespace app {

// "자료 백업" at close: makes the day's archive as soon as it is shown.
class TFrmAutoBackup : public ArchiveScreen
{
    Q_OBJECT
public:
    explicit TFrmAutoBackup(QWidget *parent = nullptr);

    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void makeBackup();

    bool m_started = false;
};

} // namespace app
