/*
 * Runs the dialog that adds or edits one row of the operator table. The static entry points ask
 * the operator rules for leave, put the shared Dm->DbUserList into insert or edit state and only
 * then build the form, whose constructor fills its fields from the current row. OK checks what was
 * typed, stores it into the row and posts it; a failed step shows a message and leaves the dialog
 * open.
 */
#include "app/ui/TFrmUserInput.h"

#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

TFrmUserInput::TFrmUserInput(QWidget *parent) : EntryForm(Dm->DbUserList, parent), m_binder(Dm->DbUserList)
{
    setWindowTitle("사용자 [등록/수정]");
    edtName = new QLineEdit(this);
    cbLevel = new QComboBox(this);
    cbLevel->addItems({Level::Unrestricted, Level::Restricted});
    edtPasswd = new QLineEdit(this);
    edtConfirm = new QLineEdit(this);
    edtPasswd->setObjectName("Passwd");
    edtConfirm->setObjectName("Confirm");
    for (QLineEdit *box : {edtPasswd, edtConfirm}) {
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(10);
    }
    btnOk = new QPushButton("확인", this);
    btnCancel = new QPushButton("취소", this);
    // Buttons in a QDialog are auto-default, so without this Enter in a field would press one of
    // them.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout(this);
    form->addRow("성명", edtName);
    form->addRow("사용권한", cbLevel);
    form->addRow("비밀번호", edtPasswd);
    form->addRow("확인", edtConfirm);
    form->addRow("", new QLabel("영문,숫자 10자 이내", this));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    m_binder.bind(edtName, "dName");
    m_binder.bind(cbLevel, "Level");
    m_binder.load();
    DataTable *users = Dm->DbUserList;
    const bool adding = users->state() == DataTable::State::Insert;
    // Held apart from the row, so a second press of OK after a failed post still compares against
    // the name this entry began with.
    m_storedName = adding ? QString() : users->text("dName");
    // A new operator may do less until the master says otherwise.
    if (adding && cbLevel->currentIndex() < 0)
        cbLevel->setCurrentText(Level::Restricted);
    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmUserInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmUserInput::appendNew(QWidget *parent)
{
    const QString refusal = addOperatorRefusal(session().LogonLevel);
    if (!refusal.isEmpty()) {
        Msg::warning(parent, refusal);
        return false;
    }
    // Must succeed before the form is built: the constructor tells adding from editing by the
    // table's insert state.
    if (!startAppend(parent, Dm->DbUserList))
        return false;
    TFrmUserInput form(parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmUserInput::editCurrent(QWidget *parent)
{
    DataTable *users = Dm->DbUserList;
    const OperatorEdit rule =
        editOperatorRule(session().LogonLevel, session().LogonName, users->text("dName"));
    if (!rule.allowed) {
        Msg::warning(parent, rule.refusal);
        return false;
    }
    if (!startEdit(parent, users))
        return false;
    TFrmUserInput form(parent);
    // The constructor knows nothing of the rule, so the locks on name and level are put on here,
    // before the dialog is shown.
    form.edtName->setEnabled(rule.nameEnabled);
    form.cbLevel->setEnabled(rule.levelEnabled);
    return form.exec() == QDialog::Accepted;
}

void TFrmUserInput::btnOkClick()
{
    DataTable *users = Dm->DbUserList;
    if (const QString refusal = operatorNameRefusal(m_storedName, edtName->text()); !refusal.isEmpty()) {
        Msg::warning(this, refusal);
        edtName->setFocus();
        return;
    }
    // An empty level would open everything: it is chosen, never left blank.
    if (cbLevel->currentText().isEmpty()) {
        Msg::warning(this, "사용권한을 선택하세요.\r\r\"제한없음\" 또는 \"기능제한\" 가운데 하나입니다.");
        cbLevel->setFocus();
        return;
    }
    // Compared before store(), so a mismatch leaves the row as it was.
    const PasswordEntry entry = passwordEntryRule(edtPasswd->text(), edtConfirm->text());
    if (entry == PasswordEntry::Mismatch) {
        Msg::warning(this, "비밀번호가  일치 하지 않습니다.");
        return;
    }
    QString error;
    if (!m_binder.store(&error)) {
        Msg::error(this, error);
        return;
    }
    // The password fields are not bound to the row: Passwd is written only for SetNew, and then as
    // a hash. An empty hash counts as a failure, so it never becomes the stored password.
    if (entry == PasswordEntry::SetNew) {
        const QString hash = hashPassword(edtPasswd->text());
        if (hash.isEmpty() || !users->setValue("Passwd", hash)) {
            Msg::error(this, "비밀번호를 저장할 수 없습니다.");
            return;
        }
    }
    if (!users->post()) {
        Msg::error(this, users->lastError());
        return;
    }
    accept();
}

} // namespace app
