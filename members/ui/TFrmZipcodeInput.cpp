/*
 * Edits one postal-code row through text boxes bound to the table's fields. The static functions
 * put the table into append or edit state, then run the form modally; the constructor fills the
 * boxes from the current row, and the OK button writes them back and posts. The order matters,
 * because the form reads whatever row the table stands on when it is constructed.
 */
#include "members/ui/TFrmZipcodeInput.h"

#include "app/core/DataTable.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace members {

TFrmZipcodeInput::TFrmZipcodeInput(DataTable *zipcodes, QWidget *parent)
    : EntryForm(zipcodes, parent), m_binder(zipcodes)
{
    setWindowTitle("우편번호 수정");
    auto *form = new QFormLayout(this);
    // Creates a box, its labelled row and its field binding together, so a box added here takes
    // part in both load and store without further code.
    auto addBox = [&](const QString &label, const QString &field) {
        auto *box = new QLineEdit(this);
        form->addRow(label, box); // the row's label is the box's buddy: its accessible name
        m_binder.bind(box, field);
        return box;
    };
    edtSido = addBox("시 도", "sido");
    edtGugun = addBox("시군구", "gugun");
    edtDong = addBox("읍면동", "dong");
    edtRi = addBox("리", "ri");
    edtBunji = addBox("번지", "Bunji");
    edtIland = addBox("도서", "iland");
    edtAbulk = addBox("대량", "abulk");
    edtZipcode = addBox("우편번호", "zipcode");
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    form->addRow(dialogButtons(btnOk, btnCancel));

    // Loading comes after the last addBox call, since only boxes already bound can be filled.
    m_binder.load();
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmZipcodeInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(380, 300);
    edtSido->setFocus();
}

bool TFrmZipcodeInput::appendNew(QWidget *parent, DataTable *zipcodes)
{
    // When the table cannot enter append state, no form is constructed and the caller gets false,
    // the same answer as for a cancelled form.
    if (!startAppend(parent, zipcodes))
        return false;
    TFrmZipcodeInput form(zipcodes, parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmZipcodeInput::editCurrent(QWidget *parent, DataTable *zipcodes)
{
    if (!startEdit(parent, zipcodes))
        return false;
    TFrmZipcodeInput form(zipcodes, parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmZipcodeInput::btnOkClick()
{
    QString error;
    // The short circuit keeps a row from being posted when a box could not be stored. In either
    // failure the form stays open with the typed texts, so the user can correct them and press OK
    // again.
    if (!m_binder.store(&error) || !table()->post()) {
        // An empty error means store succeeded and post failed, so the text then comes from the
        // table.
        Msg::error(this, error.isEmpty() ? table()->lastError() : error);
        return;
    }
    accept();
}

} // namespace members
