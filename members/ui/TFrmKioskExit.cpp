#include "members/ui/TFrmKioskExit.h"

#include "app/core/Operators.h"
#include "app/core/TDm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace members {

TFrmKioskExit::TFrmKioskExit(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("관리자 확인");
    edtUser = new QLineEdit(this);
    edtPasswd = new QLineEdit(this);
    edtPasswd->setEchoMode(QLineEdit::Password);
    lblRefusal = new QLabel(this);
    lblRefusal->setAccessibleName("확인 결과");
    btnOk = new QPushButton("확인", this);
    btnCancel = new QPushButton("취소", this);

    auto *form = new QFormLayout(this);
    form->addRow("사 용 자", edtUser);
    form->addRow("비밀번호", edtPasswd);
    form->addRow(lblRefusal);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    for (QLineEdit *box : {edtUser, edtPasswd})
        box->setAccessibleName(qobject_cast<QLabel *>(form->labelForField(box))->text());

    // Enter goes from the name to the password, and there it is "확인", as at the login.
    for (QPushButton *button : {btnOk, btnCancel})
        button->setAutoDefault(false);
    connect(edtUser, &QLineEdit::returnPressed, edtPasswd, qOverload<>(&QWidget::setFocus));
    connect(edtPasswd, &QLineEdit::returnPressed, this, &TFrmKioskExit::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmKioskExit::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Whether the name or the password was wrong is not told: anyone may stand at a kiosk.
void TFrmKioskExit::btnOkClick()
{
    QString level;
    QString error;
    switch (checkLogin(TDm::ConnectionName, edtUser->text().trimmed(), edtPasswd->text(), &level, &error)) {
    case LoginResult::Ok: accept(); return;
    case LoginResult::Failed: lblRefusal->setText(error); break;
    case LoginResult::UnknownUser:
    case LoginResult::WrongPassword: lblRefusal->setText("이름 또는 비밀번호가 틀립니다."); break;
    }
    edtPasswd->clear();
    edtPasswd->setFocus();
}

} // namespace members
