#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"
#include "sales/core/ProgramAttributes.h"

class QLineEdit;
class QPushButton;

namespace app {
class DataGrid;
class MoneyBox;
} // namespace app

namespace sales {

// "프로그램 [등록/수정]": one program row, in append or edit state. Enter in an
// attribute's code box picks the code from its list.
class TFrmProgramInPut : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmProgramInPut(QWidget *parent = nullptr);

    // A new program numbered after the highest code.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtProgramCode = nullptr;
    QLineEdit *edtProgramName = nullptr;
    QLineEdit *edtGubunCode = nullptr;
    QLineEdit *edtGubun = nullptr;
    QLineEdit *edtDaesangCode = nullptr;
    QLineEdit *edtDaesang = nullptr;
    QLineEdit *edtTimeCode = nullptr;
    QLineEdit *edtProgramTime = nullptr;
    QLineEdit *edtWeekCode = nullptr;
    QLineEdit *edtWeek = nullptr;
    app::MoneyBox *edtPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    // The pick list of an attribute; hidden until its code box gets Enter.
    app::DataGrid *pickList(Attribute attribute) const;
    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct AttributeBoxes
    {
        Attribute attribute;
        QLineEdit *code;
        QLineEdit *value;
        app::DataGrid *pick;
    };
    void showPickList(int index);
    void pick(int index);
    void hidePickList(int index);

    app::FieldBinder m_binder;
    QList<AttributeBoxes> m_attributes;
};

} // namespace sales
