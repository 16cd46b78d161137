#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace app {
class MoneyBox;
}

namespace sales {

// "상품 [등록/수정]": one goods row of the catalogue, in append or edit state.
class TFrmSangpumInput : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmSangpumInput(QWidget *parent = nullptr);

    // New goods numbered after the highest code.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtSangCode = nullptr;
    QLineEdit *edtSangPumName = nullptr;
    app::MoneyBox *edtPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace sales
