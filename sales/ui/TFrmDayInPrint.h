#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace app {
class MoneyBox;
}

namespace sales {

// "입장권 출력": one sale of the chosen ticket kind, for a number of persons;
// saving prints the ticket where the receipt printer has a layout.
class TFrmDayInPrint : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmDayInPrint(QWidget *parent = nullptr);

    // A sale of the current ticket kind to one person.
    static bool appendNew(QWidget *parent);

    QLineEdit *edtSangPumName = nullptr;
    app::MoneyBox *edtDanga = nullptr;
    app::MoneyBox *DBEdit3 = nullptr; // persons
    app::MoneyBox *edtOutPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void DBEdit3Exit();
    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    app::FieldBinder m_binder;
};

} // namespace sales
