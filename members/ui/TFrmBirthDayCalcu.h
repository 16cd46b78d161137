#pragma once

#include <QDialog>

class QProgressBar;
class QPushButton;

// "금년 생일 정리": every member's birthday of this year and age at once.
class TFrmBirthDayCalcu : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmBirthDayCalcu(QWidget *parent = nullptr);

    QProgressBar *ProgressBar;
    QPushButton *btnRun, *btnClose;

    void btnRunClick();
};
