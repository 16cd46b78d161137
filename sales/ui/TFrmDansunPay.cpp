/*
 * Records a sale of goods to the current member in Dm->DbInout. appendNew starts the sale row
 * first, then the dialog loads it and offers the goods list. A pick writes the goods into the row
 * and reloads the boxes; leaving the quantity box sets total and payment, and leaving the payment
 * box sets what stays owing. OK checks that the amounts are numbers, stores the boxes in the row
 * and saves the sale against the member table.
 */
#include "sales/ui/TFrmDansunPay.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/Goods.h"
#include "sales/core/LedgerKinds.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

TFrmDansunPay::TFrmDansunPay(QWidget *parent) : EntryForm(Dm->DbInout, parent), m_binder(Dm->DbInout)
{
    setWindowTitle("고객 매출");
    edtGono = readOnlyBox(this);
    edtName = readOnlyBox(this);
    dtGDate = new DateBox(this);
    dtGDate->setFocusPolicy(Qt::ClickFocus);
    auto *heading = new QLabel("상품을 선택한 후 엔터하세요", this);
    Dm->DbSangMast->refresh(); // with the goods another desk may have added
    DBGrid = new DataGrid(this);
    DBGrid->setDataSource(Dm->DsSangMast);
    DBGrid->showFields({"SangCode", "SangPumName", "Pay"});
    DBGrid->setAccessibleName(heading->text());
    heading->setBuddy(DBGrid);
    edtSangPumName = new QLineEdit(this);
    edtDanga = new MoneyBox(this);
    DBEdit5 = new MoneyBox(this);
    edtOutPay = new MoneyBox(this);
    cbPayGubun = payKinds(this, {PaidInCash, PaidByCard, PaidFromPoints});
    DBEdit8 = new MoneyBox(this);
    DBEdit8->setAccessibleName("입금액");
    edtMiPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout;
    form->addRow("고객번호", edtGono);
    form->addRow("고객명", edtName);
    form->addRow("매출일", dtGDate);
    auto *fields = new QFormLayout;
    fields->addRow("상품명", edtSangPumName);
    fields->addRow("단  가", edtDanga);
    fields->addRow("수  량", DBEdit5);
    fields->addRow("합  계", edtOutPay);
    auto *paid = new QHBoxLayout;
    paid->addWidget(cbPayGubun);
    paid->addWidget(DBEdit8, 1);
    fields->addRow("입금액", paid);
    fields->addRow("미수금", edtMiPay);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(heading);
    layout->addWidget(DBGrid, 1);
    layout->addLayout(fields);
    layout->addLayout(okCancelRow(btnOk, btnCancel));

    m_binder.bind(edtGono, "Gono");
    m_binder.bind(edtName, "Name");
    m_binder.bind(edtSangPumName, "SangPumName");
    m_binder.bind(edtDanga, "Danga");
    m_binder.bind(DBEdit5, "su");
    m_binder.bind(edtOutPay, "OutPay");
    m_binder.bind(cbPayGubun, "PayGubun");
    m_binder.bind(DBEdit8, "InPay");
    m_binder.bind(edtMiPay, "MiPay");
    m_binder.load();
    // Until goods are picked the sale is paid in cash, as a pick sets it.
    if (cbPayGubun->currentIndex() < 0)
        cbPayGubun->setCurrentIndex(0);
    // The date is not bound: it starts at today and its text is handed to the save separately.
    dtGDate->setDate(Clock::today());
    KeyboardFilter::install(this);
    KeyboardFilter::installListKeys(DBGrid, {.edit = [this] { DBGridPick(); }});
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmDansunPay::DBGridPick);
    // Only these two boxes are watched on being left, because the other amounts are derived from
    // what is typed in them.
    DBEdit5->installEventFilter(this);
    DBEdit8->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmDansunPay::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 600);
    DBGrid->setFocus();
}

bool TFrmDansunPay::appendNew(QWidget *parent)
{
    QString error;
    // Starts the sale row from the member table. When this fails there is no row to show, so the
    // dialog is not built.
    if (!appendGoodsSale(Dm->DbInout, *Dm->DbGomast, &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmDansunPay form(parent);
    return form.exec() == QDialog::Accepted;
}

// Recomputes when the quantity or payment box loses focus. The event is passed on afterwards in
// every case, so the box still does its own work on losing focus.
bool TFrmDansunPay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        // A message box or menu coming up does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == DBEdit5)
                DBEdit5Exit();
            else if (watched == DBEdit8)
                DBEdit8Exit();
        }
    }
    return EntryForm::eventFilter(watched, event);
}

void TFrmDansunPay::DBGridPick()
{
    // pickGoods changes the sale row, not the boxes. When it reports failure the boxes keep what
    // they show.
    if (!pickGoods(Dm->DbInout, *Dm->DbSangMast))
        return;
    // Reloads all bound boxes from the row, so text typed earlier but not yet stored gives way to
    // the row's values.
    m_binder.load();
    DBEdit5->setFocus();
}

// Assumes the sale is paid in full: a price of 12000 and a quantity of 3 give a total of 36000, a
// payment of 36000 and 0 owing. Leaving the quantity box again therefore replaces a part payment
// typed before.
void TFrmDansunPay::DBEdit5Exit()
{
    const std::optional<double> price = numberIn(this, edtDanga, "단  가");
    // The quantity is read only when the price was a number, so the operator deals with one box at
    // a time.
    const std::optional<double> quantity = price ? numberIn(this, DBEdit5, "수  량") : std::nullopt;
    if (!quantity)
        return;
    edtOutPay->setValue(*price * *quantity);
    DBEdit8->setValue(*price * *quantity);
    edtMiPay->setValue(0);
}

// Takes the total as it stands in its box, which may have been typed over. A total of 36000 with
// 30000 paid leaves 6000 owing; paying 40000 gives -4000, as no lower limit is set here.
void TFrmDansunPay::DBEdit8Exit()
{
    const std::optional<double> total = numberIn(this, edtOutPay, "합  계");
    const std::optional<double> paid = total ? numberIn(this, DBEdit8, "입금액") : std::nullopt;
    if (paid)
        edtMiPay->setValue(*total - *paid);
}

void TFrmDansunPay::btnOkClick()
{
    // Comes before the store so that an unreadable amount stops the sale while the row is still
    // untouched.
    if (!allNumbers(this, {{edtDanga, "단  가"},
                           {DBEdit5, "수  량"},
                           {edtOutPay, "합  계"},
                           {DBEdit8, "입금액"},
                           {edtMiPay, "미수금"}}))
        return;
    QString error;
    // The amounts are stored as the boxes show them, without being worked out again here. The save
    // runs only if the store succeeded, and either failure leaves the dialog open for correction.
    if (!m_binder.store(&error) ||
        !saveGoodsSale(Dm->DbInout, Dm->DbGomast, dtGDate->text(), Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

} // namespace sales
