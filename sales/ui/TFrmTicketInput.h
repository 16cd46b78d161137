#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace app {
class MoneyBox;
}

namespace sales {

// "입장권 [추가/수정]": one ticket kind, in append or edit state.
class TFrmTicketInput : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmTicketInput(QWidget *parent = nullptr);

    // A new kind numbered after the highest code.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtProgramCode = nullptr;
    QLineEdit *edtProgramName = nullptr;
    app::MoneyBox *edtPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace sales
