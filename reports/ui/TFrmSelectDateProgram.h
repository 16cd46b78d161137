#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class DateBox;
} // namespace app

namespace reports {

// Report 205: the period and the membership program, from the program catalogue.
class TFrmSelectDateProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelectDateProgram(QWidget *parent = nullptr);

    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    app::DataGrid *gridProgram = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
};

} // namespace reports
