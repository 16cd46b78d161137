#pragma once

#include "app/ui/FieldBinder.h"
#include "sales/core/ProgramAttributes.h"

#include <QDialog>

class DataGrid;
class QLineEdit;
class QPushButton;

// "프로그램 [등록/수정]": the program row that the catalogue put into append or
// edit state. Enter in an attribute's code box picks the code from its list.
class TFrmProgramInPut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgramInPut(QWidget *parent = nullptr);

    QLineEdit *edtProgramCode, *edtProgramName;
    QLineEdit *edtGubunCode, *edtGubun, *edtDaesangCode, *edtDaesang;
    QLineEdit *edtTimeCode, *edtProgramTime, *edtWeekCode, *edtWeek;
    QLineEdit *edtPay;
    QPushButton *btnOk, *btnCancel;

    // The pick list of an attribute; hidden until its code box gets Enter.
    DataGrid *pickList(Attribute attribute) const;
    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    struct AttributeBoxes
    {
        Attribute attribute;
        QLineEdit *code;
        QLineEdit *value;
        DataGrid *pick;
    };
    void showPickList(int index);
    void pick(int index);
    void hidePickList(int index);

    FieldBinder m_binder;
    QList<AttributeBoxes> m_attributes;
};
