#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace cashbook {

// "계정 [등록/수정]": one account code, in append or edit state.
class TFrmGaejungInput : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmGaejungInput(QWidget *parent = nullptr);

    // A new code numbered after the list's last row.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtCode = nullptr;
    QLineEdit *edtName = nullptr;
    QComboBox *cmbInorOut = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace cashbook
