/*
 * Edits one ticket kind through a modal form. appendNew and editCurrent put DbTicket into append
 * or edit state before the form is built, since its constructor loads the boxes from that table.
 * OK checks the amount, stores the boxes and calls saveTicketKind, and only then accepts the
 * dialog.
 */
#include "sales/ui/TFrmTicketInput.h"

#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/Tickets.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

TFrmTicketInput::TFrmTicketInput(QWidget *parent) : EntryForm(Dm->DbTicket, parent), m_binder(Dm->DbTicket)
{
    setWindowTitle("입장권 [추가/수정]");
    edtProgramCode = readOnlyBox(this);
    edtProgramName = new QLineEdit(this);
    edtPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("코드", edtProgramCode);
    form->addRow("프로그램명", edtProgramName);
    form->addRow("금액", edtPay);
    form->addRow(okCancelRow(btnOk, btnCancel));

    m_binder.bind(edtProgramCode, "ProgramCode");
    m_binder.bind(edtProgramName, "ProgramName");
    m_binder.bind(edtPay, "Pay");
    m_binder.load();
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmTicketInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(340, 150);
    edtProgramName->setFocus();
}

// A failed append is reported over the parent and returns false before any form exists. Otherwise
// the result tells whether the dialog was accepted.
bool TFrmTicketInput::appendNew(QWidget *parent)
{
    QString error;
    if (!appendTicketKind(Dm->DbTicket, &error)) {
        Msg::warning(parent, error);
        return false;
    }
    TFrmTicketInput form(parent);
    return form.exec() == QDialog::Accepted;
}

// startEdit must succeed first, or the form would open on a row that is not in edit state.
bool TFrmTicketInput::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbTicket))
        return false;
    TFrmTicketInput form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmTicketInput::btnOkClick()
{
    if (!numberIn(this, edtPay, "금액"))
        return;
    DataTable *kinds = Dm->DbTicket;
    QString error;
    // The order matters: saveTicketKind works on the table that store has just filled from the
    // boxes.
    if (!m_binder.store(&error) || !saveTicketKind(kinds, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace sales
