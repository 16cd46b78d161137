/*
 * Edits one account code in the current record of Dm->DbGaejung. The static functions first put
 * the table into append or edit state and only then build the form, because its constructor loads
 * the boxes from that record. OK stores the boxes back and saves the record.
 */
#include "cashbook/ui/TFrmGaejungInput.h"

#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "cashbook/core/AccountCodes.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace cashbook {

TFrmGaejungInput::TFrmGaejungInput(QWidget *parent)
    : EntryForm(Dm->DbGaejung, parent), m_binder(Dm->DbGaejung)
{
    setWindowTitle("계정 [등록/수정]");
    edtCode = new QLineEdit(this);
    // The code is shown but cannot be typed over; appendNew has it numbered by appendAccountCode.
    edtCode->setReadOnly(true);
    edtName = new QLineEdit(this);
    cmbInorOut = new QComboBox(this);
    cmbInorOut->addItems({"수입", "지출"});
    btnOk = new QPushButton("확인", this);
    btnCancel = new QPushButton("취소", this);
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout(this);
    form->addRow("계정코드", edtCode);
    form->addRow("계정내용", edtName);
    form->addRow("계정구분", cmbInorOut);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    m_binder.bind(edtCode, "GaejungCode");
    m_binder.bind(edtName, "GaejungName");
    m_binder.bind(cmbInorOut, "InorOut");
    // load() comes after the three binds so that each box is already tied to its field when the
    // values are fetched.
    m_binder.load();
    KeyboardFilter::install(this);

    connect(btnOk, &QPushButton::clicked, this, &TFrmGaejungInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    edtName->setFocus();
}

bool TFrmGaejungInput::appendNew(QWidget *parent)
{
    QString error;
    // When no new record can be prepared, the form is not opened and the caller gets false, just
    // as after a cancel.
    if (!appendAccountCode(Dm->DbGaejung, &error)) {
        Msg::warning(parent, error);
        return false;
    }
    TFrmGaejungInput form(parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmGaejungInput::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbGaejung))
        return false;
    TFrmGaejungInput form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmGaejungInput::btnOkClick()
{
    QString error;
    // saveAccountCode runs only if store succeeded. Either failure fills the same error and keeps
    // the form open with the typed text.
    if (!m_binder.store(&error) || !saveAccountCode(Dm->DbGaejung, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace cashbook
