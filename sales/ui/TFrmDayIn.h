#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
}

namespace sales {

// "입장권 발매": the ticket kinds to sell from; a sale made closes the screen.
class TFrmDayIn : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDayIn(QWidget *parent = nullptr);

    app::DataGrid *DBGrid = nullptr;
    QPushButton *btnPay = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnPayClick();
};

} // namespace sales
