#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace app {

// "자료정리": checks and tidies the tables one after the other.
class TFrmDataRebuild : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDataRebuild(QWidget *parent = nullptr);

    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnRebuild = nullptr;
    QPushButton *btnClose = nullptr;

    void btnRebuildClick();
};

} // namespace app
