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

// "쿠폰 판매": a coupon sale to the member shown; saving adds its uses to the member.
class TFrmRegistry2 : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmRegistry2(QWidget *parent = nullptr);

    static bool appendNew(QWidget *parent);

    QLineEdit *edtGono = nullptr;
    QLineEdit *edtName = nullptr;
    app::DateBox *dtGDate = nullptr;
    QLineEdit *edtSangPumName = nullptr;
    app::MoneyBox *edtOutPay = nullptr;
    app::MoneyBox *edtCnt = nullptr;
    QComboBox *cbPayGubun = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace sales
