/*
 * Checks an operator's name and password and records the result in the session. The first show
 * creates a first operator if one is needed and fills the name list from DbUserList. Enter then
 * leads from the name to the password and on to btnLoginClick, which accepts only when checkLogin
 * returns Ok. Refusals are shown on the login button itself, and the dialog stays open for another
 * try.
 */
#include "app/ui/TFrmLogIn.h"

#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "app/ui/Pictures.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace app {

TFrmLogIn::TFrmLogIn(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Opening the dialog already ends the previous login, so a cancel leaves nobody logged on.
    session().LogonOk = 0;
    setFixedSize(loginPicture().size());
    edtUser = new QComboBox(this);
    edtUser->setEditable(true);
    // A name may be typed as well as picked, but typing does not add it to the list.
    edtUser->setInsertPolicy(QComboBox::NoInsert);
    edtPasswd = new QLineEdit(this);
    edtPasswd->setEchoMode(QLineEdit::Password);
    btnCancel = new QPushButton("취소", this);
    btnLogin = new QPushButton("로그인", this);
    btnLogin->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(40, 50, 40, 30);
    auto label = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setStyleSheet("color: white; font-weight: bold;");
        return l;
    };
    layout->addWidget(label("사 용 자"), 0, 0);
    layout->addWidget(edtUser, 0, 1, 1, 2);
    layout->addWidget(label("비밀번호"), 1, 0);
    layout->addWidget(edtPasswd, 1, 1, 1, 2);
    layout->addWidget(btnCancel, 2, 1);
    layout->addWidget(btnLogin, 2, 2);
    layout->setColumnStretch(2, 1);

    edtUser->installEventFilter(this);
    edtPasswd->installEventFilter(this);
    connect(btnLogin, &QPushButton::clicked, this, &TFrmLogIn::btnLoginClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmLogIn::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmLogIn::FormShow()
{
    QString error;
    DataTable *users = Dm->DbUserList;
    // False with an empty error is the ordinary case, in which the button keeps its caption.
    if (ensureFirstOperator(users, &error))
        btnLogin->setText("로그인(초기암호:" + initialPassword() + ")");
    else if (!error.isEmpty())
        Msg::error(this, error);
    edtUser->clear();
    for (users->first(); !users->eof(); users->next())
        edtUser->addItem(users->text("dName"));
    // The loop has run to the end of the table, so it is set back to the first row.
    users->first();
    edtUser->setCurrentIndex(0);
    edtPasswd->setFocus();
}

void TFrmLogIn::btnLoginClick()
{
    QString level, error;
    const QString name = edtUser->currentText();
    switch (checkLogin(TDm::ConnectionName, name, edtPasswd->text(), &level, &error)) {
    case LoginResult::UnknownUser: btnLogin->setText("등록되지 않은 사용자."); return;
    case LoginResult::WrongPassword:
        btnLogin->setText("비밀번호가 틀립니다.");
        edtPasswd->clear();
        edtPasswd->setFocus();
        return;
    case LoginResult::Failed: Msg::error(this, error); return;
    case LoginResult::Ok:
        // Name and level are in place before LogonOk is set.
        session().LogonName = name;
        session().LogonLevel = level;
        session().LogonOk = 1;
        accept();
        return;
    }
}

bool TFrmLogIn::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtUser)
                edtPasswd->setFocus();
            else
                btnLoginClick();
            // Consumed here, so QDialog does not handle the same Enter again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmLogIn::paintEvent(QPaintEvent *)
{
    // The window has the picture's size, so it serves as the whole background.
    QPainter(this).drawPixmap(rect(), loginPicture());
}

} // namespace app
