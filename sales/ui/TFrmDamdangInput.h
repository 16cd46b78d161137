#pragma once

#include "app/core/ResidentNumber.h"
#include "app/core/TSolarLunar.h"
#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {
class JunoBox;
}

namespace sales {

// "트레이너 [추가/수정]": one trainer row, in append or edit state.
class TFrmDamdangInput : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmDamdangInput(QWidget *parent = nullptr);

    // A new trainer numbered after the highest code.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtName = nullptr;
    app::JunoBox *DBEdit2 = nullptr;
    QLineEdit *edtBirthDay = nullptr; // not bound: stored into BirthDay on OK
    QComboBox *DBComboBox1 = nullptr;
    QLineEdit *edtYBirthDay = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtTel3 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void DBEdit2Exit(const app::JunoCheck &check);
    void DBComboBox1Change();
    void btnOkClick();

private:
    app::FieldBinder m_binder;
    // The leap flag carries from one conversion to the next while the dialog is open.
    app::TSolarLunar m_converter{true};
};

} // namespace sales
