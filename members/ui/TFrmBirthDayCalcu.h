#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

namespace members {

// "금년 생일 정리": every member's birthday of this year and age at once.
class TFrmBirthDayCalcu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBirthDayCalcu(QWidget *parent = nullptr);

    QProgressBar *ProgressBar = nullptr;
    QPushButton *btnRun = nullptr;
    QPushButton *btnClose = nullptr;

    void btnRunClick();
};

} // namespace members
