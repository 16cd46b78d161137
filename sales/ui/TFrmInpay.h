#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {
class DateBox;
class MoneyBox;
} // namespace app

namespace sales {

// "미수금 입금": money received from the member shown against what they owe,
// in cash, by card or from their points.
class TFrmInpay : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmInpay(QWidget *parent = nullptr);

    static bool appendNew(QWidget *parent);

    QLineEdit *edtGono = nullptr;
    QLineEdit *edtName = nullptr;
    app::DateBox *dtGDate = nullptr;
    QLineEdit *edtSangPumName = nullptr;
    app::MoneyBox *edtInPay = nullptr;
    QComboBox *cbPayGubun = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace sales
