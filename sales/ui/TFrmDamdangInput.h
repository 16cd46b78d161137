#pragma once

#include "app/core/Helpers.h"
#include "app/ui/FieldBinder.h"
#include "members/core/TSolarLunar.h"

#include <QDialog>

class JunoBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "트레이너 [추가/수정]": the trainer row that the list put into append or edit state.
class TFrmDamdangInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDamdangInput(QWidget *parent = nullptr);

    QLineEdit *edtName;
    JunoBox *DBEdit2;
    QLineEdit *edtBirthDay; // not bound: stored into BirthDay on OK
    QComboBox *DBComboBox1;
    QLineEdit *edtYBirthDay, *edtTel1, *edtTel2, *edtTel3;
    QPushButton *btnOk, *btnCancel;

    void DBEdit2Exit(const JunoCheck &check);
    void DBComboBox1Change();
    void btnOkClick();

protected:
    void done(int result) override;

private:
    FieldBinder m_binder;
    // The leap flag carries from one conversion to the next while the dialog is open.
    TSolarLunar m_converter{true};
};
