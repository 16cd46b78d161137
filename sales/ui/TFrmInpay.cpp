/*
 * Takes money received from a member and stores it through the payment row of Dm->DbInout.
 * appendNew puts a new row in that table before it builds the form, because the constructor loads
 * the boxes from that row. Applying writes the bound boxes back to the row and then has
 * savePayment store it, with the member table at hand; a failure at either step leaves the dialog
 * open with what was typed.
 */
#include "sales/ui/TFrmInpay.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/Payments.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmInpay::TFrmInpay(QWidget *parent) : EntryForm(Dm->DbInout, parent), m_binder(Dm->DbInout)
{
    setWindowTitle("미수금 입금");
    edtGono = readOnlyBox(this);
    edtName = readOnlyBox(this);
    dtGDate = new DateBox(this);
    edtSangPumName = new QLineEdit(this);
    edtInPay = new MoneyBox(this);
    cbPayGubun = payKinds(this, {PaidInCash, PaidByCard, PaidFromPoints});
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("회원번호", edtGono);
    form->addRow("회원성명", edtName);
    form->addRow("입금일", dtGDate);
    form->addRow("내용", edtSangPumName);
    form->addRow("금액", edtInPay);
    form->addRow("입금구분", cbPayGubun);
    form->addRow(okCancelRow(btnOk, btnCancel));

    m_binder.bind(edtGono, "Gono");
    m_binder.bind(edtName, "Name");
    m_binder.bind(edtSangPumName, "SangPumName");
    m_binder.bind(edtInPay, "InPay");
    m_binder.bind(cbPayGubun, "PayGubun");
    m_binder.load();
    // The date box is not bound to the row: it starts at today, and btnOkClick passes its text to
    // savePayment.
    dtGDate->setDate(Clock::today());
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmInpay::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    dtGDate->setFocus();
}

bool TFrmInpay::appendNew(QWidget *parent)
{
    QString error;
    if (!appendPayment(Dm->DbInout, *Dm->DbGomast, &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmInpay form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmInpay::btnOkClick()
{
    // The result is tested for holding a value, not for being non-zero, so a returned 0 does not
    // stop here.
    if (!numberIn(this, edtInPay, "금액"))
        return;
    QString error;
    // The row must hold the box contents before it is saved; when store fails, savePayment is not
    // called.
    if (!m_binder.store(&error) ||
        !savePayment(Dm->DbInout, Dm->DbGomast, dtGDate->text(), Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

} // namespace sales
