#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {
class DataGrid;
class DateBox;
class MoneyBox;
} // namespace app

namespace sales {

// "고객 매출": goods sold to the member shown, picked from the catalogue; saving
// adds the sale, what it leaves owing and its points to the member.
class TFrmDansunPay : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmDansunPay(QWidget *parent = nullptr);

    static bool appendNew(QWidget *parent);

    QLineEdit *edtGono = nullptr;
    QLineEdit *edtName = nullptr;
    app::DateBox *dtGDate = nullptr; // outside the tab order
    app::DataGrid *DBGrid = nullptr;
    QLineEdit *edtSangPumName = nullptr;
    app::MoneyBox *edtDanga = nullptr;
    app::MoneyBox *DBEdit5 = nullptr; // quantity
    app::MoneyBox *edtOutPay = nullptr;
    QComboBox *cbPayGubun = nullptr;
    app::MoneyBox *DBEdit8 = nullptr; // paid
    app::MoneyBox *edtMiPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void DBGridPick();
    void DBEdit5Exit();
    void DBEdit8Exit();
    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    app::FieldBinder m_binder;
};

} // namespace sales
