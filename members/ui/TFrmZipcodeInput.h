/*
 * Declares the entry form for a single postal-code row, whose boxes are tied to table fields by a
 * FieldBinder.
 */
#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace members {

// "우편번호 수정": one postal-code row, in append or edit state.
class TFrmZipcodeInput : public app::EntryForm
{
    Q_OBJECT
public:
    TFrmZipcodeInput(app::DataTable *zipcodes, QWidget *parent = nullptr);

    // Both run the form modally and return true only when the row was posted; false covers a
    // cancelled form and a table that could not change state.
    static bool appendNew(QWidget *parent, app::DataTable *zipcodes);
    static bool editCurrent(QWidget *parent, app::DataTable *zipcodes);

    QLineEdit *edtSido = nullptr;
    QLineEdit *edtGugun = nullptr;
    QLineEdit *edtDong = nullptr;
    QLineEdit *edtRi = nullptr;
    QLineEdit *edtBunji = nullptr;
    QLineEdit *edtIland = nullptr;
    QLineEdit *edtAbulk = nullptr;
    QLineEdit *edtZipcode = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    app::FieldBinder m_binder;
};

} // namespace members
