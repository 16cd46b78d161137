/*
 * Sells a coupon to the current member. appendNew has appendCouponSale set up the sale in
 * DbInout3, then opens the form, whose constructor binds boxes to that table's fields and loads
 * them. OK checks the two numbers, stores the boxes and calls saveCouponSale, and the dialog is
 * accepted only when every step succeeds.
 */
#include "sales/ui/TFrmRegistry2.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/Coupons.h"
#include "sales/core/LedgerKinds.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmRegistry2::TFrmRegistry2(QWidget *parent) : EntryForm(Dm->DbInout3, parent), m_binder(Dm->DbInout3)
{
    setWindowTitle("쿠폰 판매");
    edtGono = readOnlyBox(this);
    edtName = readOnlyBox(this);
    dtGDate = new DateBox(this);
    edtSangPumName = new QLineEdit(this);
    edtOutPay = new MoneyBox(this);
    edtCnt = new MoneyBox(this);
    cbPayGubun = payKinds(this, {PaidInCash, PaidByCard});
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("고객번호", edtGono);
    form->addRow("고객성명", edtName);
    form->addRow("판 매 일", dtGDate);
    form->addRow("상 품 명", edtSangPumName);
    form->addRow("판매금액", edtOutPay);
    form->addRow("이용횟수", edtCnt);
    form->addRow("입금구분", cbPayGubun);
    form->addRow(okCancelRow(btnOk, btnCancel));

    m_binder.bind(edtGono, "Gono");
    m_binder.bind(edtName, "Name");
    m_binder.bind(edtSangPumName, "SangPumName");
    m_binder.bind(edtOutPay, "OutPay");
    m_binder.bind(edtCnt, "Cnt");
    m_binder.bind(cbPayGubun, "PayGubun");
    m_binder.load();
    // The date box is not bound to a field. It starts at today, and what the operator leaves in it
    // is passed to saveCouponSale as text.
    dtGDate->setDate(Clock::today());
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmRegistry2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    dtGDate->setFocus();
}

// The append comes before the form is built because the constructor already loads from DbInout3.
// If it fails, the reason is shown and no dialog opens.
bool TFrmRegistry2::appendNew(QWidget *parent)
{
    QString error;
    if (!appendCouponSale(Dm->DbInout3, *Dm->DbGomast, &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmRegistry2 form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmRegistry2::btnOkClick()
{
    if (!allNumbers(this, {{edtOutPay, "판매금액"}, {edtCnt, "이용횟수"}}))
        return;
    QString error;
    // saveCouponSale runs only after store has succeeded, and one error string serves both.
    // Returning without accept leaves the form open with its entries.
    if (!m_binder.store(&error) ||
        !saveCouponSale(Dm->DbInout3, Dm->DbGomast, dtGDate->text(), Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

} // namespace sales
