/*
 * Edits one goods row through a modal form. appendNew and editCurrent first bring DbSangMast into
 * append or edit state, then build the form, which loads its boxes from that table. OK checks the
 * price, stores the boxes and calls saveGoods, and the caller gets true only for an accepted
 * dialog.
 */
#include "sales/ui/TFrmSangpumInput.h"

#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/Goods.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmSangpumInput::TFrmSangpumInput(QWidget *parent)
    : EntryForm(Dm->DbSangMast, parent), m_binder(Dm->DbSangMast)
{
    setWindowTitle("상품 [등록/수정]");
    edtSangCode = readOnlyBox(this);
    edtSangPumName = new QLineEdit(this);
    edtPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("상품코드", edtSangCode);
    form->addRow("상품명", edtSangPumName);
    form->addRow("판매가", edtPay);
    form->addRow(okCancelRow(btnOk, btnCancel));

    // The code box is read-only yet bound, so the operator sees the row's code without being able
    // to type over it.
    m_binder.bind(edtSangCode, "SangCode");
    m_binder.bind(edtSangPumName, "SangPumName");
    m_binder.bind(edtPay, "Pay");
    m_binder.load();
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSangpumInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 160);
    edtSangPumName->setFocus();
}

bool TFrmSangpumInput::appendNew(QWidget *parent)
{
    QString error;
    if (!appendGoods(Dm->DbSangMast, &error)) {
        Msg::warning(parent, error);
        return false;
    }
    TFrmSangpumInput form(parent);
    return form.exec() == QDialog::Accepted;
}

// When startEdit returns false no form is built, and the caller gets the same false as after a
// cancel.
bool TFrmSangpumInput::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbSangMast))
        return false;
    TFrmSangpumInput form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmSangpumInput::btnOkClick()
{
    if (!numberIn(this, edtPay, "판매가"))
        return;
    DataTable *goods = Dm->DbSangMast;
    QString error;
    // saveGoods is not reached when store fails. Either failure shows its reason and keeps the
    // form open.
    if (!m_binder.store(&error) || !saveGoods(goods, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace sales
