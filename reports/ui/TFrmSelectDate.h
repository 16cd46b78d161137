#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DateBox;
}

namespace reports {

// The period of a report, this month's first to last day to begin with.
class TFrmSelectDate : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDate(QWidget *parent = nullptr);

    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
};

} // namespace reports
