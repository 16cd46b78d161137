/*
 * Sells one ticket kind for a number of persons and prints the tickets. appendNew starts a sale
 * row in Dm->DbInout2 from the current ticket kind, and the dialog then loads that row through its
 * binder. Leaving the persons box recomputes the total. OK stores the boxes, saves the sale and
 * only then prints, from the details that the save handed back.
 */
#include "sales/ui/TFrmDayInPrint.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "app/ui/PrintJob.h"
#include "sales/core/TicketLayout.h"
#include "sales/core/Tickets.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmDayInPrint::TFrmDayInPrint(QWidget *parent) : EntryForm(Dm->DbInout2, parent), m_binder(Dm->DbInout2)
{
    setWindowTitle("입장권 출력");
    edtSangPumName = new QLineEdit(this);
    edtDanga = new MoneyBox(this);
    DBEdit3 = new MoneyBox(this);
    edtOutPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("프로그램명", edtSangPumName);
    form->addRow("금    액", edtDanga);
    form->addRow("인 원 수", DBEdit3);
    form->addRow("합계금액", edtOutPay);
    form->addRow(okCancelRow(btnOk, btnCancel));

    m_binder.bind(edtSangPumName, "SangPumName");
    m_binder.bind(edtDanga, "Danga");
    m_binder.bind(DBEdit3, "su");
    m_binder.bind(edtOutPay, "OutPay");
    m_binder.load();
    KeyboardFilter::install(this);
    DBEdit3->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmDayInPrint::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 180);
    DBEdit3->setFocus();
}

bool TFrmDayInPrint::appendNew(QWidget *parent)
{
    QString error;
    // Must come before the form is built, since the constructor loads the row appended here.
    if (!appendTicketSale(Dm->DbInout2, *Dm->DbTicket, Clock::now(), &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmDayInPrint form(parent);
    return form.exec() == QDialog::Accepted;
}

// Watches the persons box alone; changing the price does not by itself recompute the total. The
// event goes on to the base class in both cases.
bool TFrmDayInPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBEdit3 && event->type() == QEvent::FocusOut) {
        // A message box or menu coming up does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            DBEdit3Exit();
    }
    return EntryForm::eventFilter(watched, event);
}

void TFrmDayInPrint::DBEdit3Exit()
{
    QString error;
    // A number that personCount refuses changes nothing: the reason is shown and the focus is
    // asked back to the box.
    const std::optional<double> persons = personCount(DBEdit3->number(), &error);
    if (!persons) {
        Msg::error(this, error);
        DBEdit3->setFocus();
        return;
    }
    // The accepted count is written back first, so it stands even if the price turns out not to be
    // a number. With 3 persons at 5000 the total becomes 15000.
    DBEdit3->setValue(*persons);
    if (const std::optional<double> price = numberIn(this, edtDanga, "금    액"))
        edtOutPay->setValue(*persons * *price);
}

void TFrmDayInPrint::btnOkClick()
{
    if (!allNumbers(this, {{edtDanga, "금    액"}, {edtOutPay, "합계금액"}}))
        return;
    QString error;
    TicketSale sale;
    // The save fills sale, which the ticket texts are made from, so printing can't come earlier.
    if (!m_binder.store(&error) || !saveTicketSale(Dm->DbInout2, &sale, &error)) {
        Msg::warning(this, error);
        return;
    }
    // By now the sale is stored, so a failed print is only a warning and the dialog still closes
    // as accepted. Keeping it open would invite a second sale of the same tickets. A printer
    // setting that prints no tickets skips the step without a message.
    if (printsTickets(Dm->DbSetUp->text("Printer")) &&
        !printOnDefaultPrinter("입장권", TicketFont,
                               ticketTexts(sale, Dm->DbUser->text("Sangho"), Clock::now()), &error))
        Msg::warning(this, "입장권 판매는 저장되었으나 입장권을 인쇄하지 못했습니다.\r\r" + error);
    accept();
}

} // namespace sales
