#include "app/ui/TFrmUserList.h"

#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "app/ui/TFrmUserInput.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TFrmUserList::TFrmUserList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("관리자");
    auto button = [this](const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(QString(hint).replace("\r\n", "\n"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnAdd = button("추가", "사용자를 추가 합니다.\r\n단축키 : INSERT");
    btnEdit = button("수정", "등록된 사용자 정보를 수정합니다.\r\n단축키 : Enter");
    btnDelete = button("삭제", "등록된 사용자를 삭제합니다.\r\n단축키 : DELETE ");
    btnClose = button("닫기", "프로그램을 종료합니다.\r\n단축키:ESC");
    DBGridUser = new DataGrid(this);
    DBGridUser->setDataSource(Dm->DsUserList);
    DBGridUser->showFields({"dName", "Level"});
    KeyboardFilter::installListKeys(DBGridUser, {[this] { btnAddClick(); }, [this] { btnEditClick(); },
                                                 [this] { btnDeleteClick(); }, [this] { reject(); }});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnAdd, btnEdit, btnDelete, btnClose})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(DBGridUser);
    resize(360, 300);

    connect(btnAdd, &QPushButton::clicked, this, &TFrmUserList::btnAddClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmUserList::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmUserList::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    DBGridUser->setFocus();
}

void TFrmUserList::btnAddClick()
{
    const QString refusal = addOperatorRefusal(session().LogonLevel);
    if (!refusal.isEmpty()) {
        Msg::warning(this, refusal);
        return;
    }
    Dm->DbUserList->append();
    TFrmUserInput input(this);
    input.exec();
}

void TFrmUserList::btnEditClick()
{
    DataTable *users = Dm->DbUserList;
    if (users->isEmpty())
        return;
    const OperatorEdit rule =
        editOperatorRule(session().LogonLevel, session().LogonName, users->text("dName"));
    if (!rule.allowed) {
        Msg::warning(this, rule.refusal);
        return;
    }
    users->edit();
    TFrmUserInput input(this);
    input.setNameEnabled(rule.nameEnabled);
    input.setLevelEnabled(rule.levelEnabled);
    input.exec();
}

void TFrmUserList::btnDeleteClick()
{
    DataTable *users = Dm->DbUserList;
    if (users->isEmpty())
        return;
    switch (deleteOperatorRule(session().LogonLevel, users->text("dName"))) {
    case DeleteVerdict::RefuseMaster: Msg::error(this, "마스터 관리자는  삭제 할 수 없습니다."); return;
    case DeleteVerdict::RefuseLevel: Msg::warning(this, addOperatorRefusal(session().LogonLevel)); return;
    case DeleteVerdict::Ask:
        if (Msg::question(this, "선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?") && !users->remove())
            Msg::error(this, users->lastError());
        return;
    }
}

} // namespace app
