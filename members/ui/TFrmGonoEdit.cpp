#include "members/ui/TFrmGonoEdit.h"

#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "members/core/MemberRules.h"
#include "members/core/MemberSearch.h"
#include "members/core/Renumbering.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace members {

TFrmGonoEdit::TFrmGonoEdit(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("고객번호변경");
    edtOldGono = new QLineEdit(Dm->DbGomast->text("Gono"), this);
    edtOldGono->setAccessibleName("기존번호");
    edtOldGono->setReadOnly(true);
    edtOldGono->setFocusPolicy(Qt::NoFocus);
    edtNewGono = new QLineEdit(this);
    edtNewGono->setAccessibleName("새번호");
    btnChange = new QPushButton("변경", this);
    btnCancel = new QPushButton("취소", this);
    for (QPushButton *b : {btnChange, btnCancel})
        b->setAutoDefault(false);
    connect(edtNewGono, &QLineEdit::returnPressed, btnChange, qOverload<>(&QWidget::setFocus));
    connect(btnChange, &QPushButton::clicked, this, &TFrmGonoEdit::btnChangeClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow("기존번호", edtOldGono);
    form->addRow("새번호", edtNewGono);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnChange);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    edtNewGono->setFocus();
}

void TFrmGonoEdit::btnChangeClick()
{
    const QString newGono = edtNewGono->text().trimmed();
    if (newGono.isEmpty()) {
        refuse("새 고객번호를 입력하세요.");
        return;
    }
    QString error;
    // Refused before anything is posted, so the entry form keeps its state.
    if (memberKeyByNumber(TDm::ConnectionName, newGono, &error)) {
        refuse("이미 있는 번호입니다.\r\r다른 번호를 입력하세요");
        return;
    }
    DataTable *members = Dm->DbGomast;
    if (!error.isEmpty() || !confirmMember(members, &error)) {
        Msg::error(this, error);
        return;
    }
    const qint64 key = members->currentKey();
    const bool renumbered = renumberMember(TDm::ConnectionName, key, newGono, Dm->photoFolder(), &error);
    members->refresh();
    members->moveToKey(key);
    members->edit();
    if (!renumbered) {
        refuse(error);
        return;
    }
    accept();
}

void TFrmGonoEdit::refuse(const QString &message)
{
    Msg::warning(this, message);
    edtNewGono->setFocus();
}

} // namespace members
