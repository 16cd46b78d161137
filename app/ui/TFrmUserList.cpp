/*
 * Shows the operators in a grid with add, edit, delete and close buttons. The work is done by a
 * ListScreen, which is given the table's source, the fields to show and the functions to call:
 * adding and editing go to TFrmUserInput, and deletion is subject to mayRemoveOperator(). The
 * three click methods only pass the request on to that ListScreen.
 */
#include "app/ui/TFrmUserList.h"

#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "app/ui/Msg.h"
#include "app/ui/TFrmUserInput.h"

namespace app {

namespace {
bool mayRemoveOperator(QWidget *parent)
{
    switch (deleteOperatorRule(session().LogonLevel, Dm->DbUserList->text("dName"))) {
    case DeleteVerdict::RefuseMaster:
        Msg::error(parent, "마스터 관리자는  삭제 할 수 없습니다.");
        return false;
    case DeleteVerdict::RefuseLevel:
        // The wording is borrowed from the refusal to add an operator at the same logon level.
        Msg::warning(parent, addOperatorRefusal(session().LogonLevel));
        return false;
    case DeleteVerdict::Ask: return true;
    }
    // Each verdict listed above returns inside the switch; any other value ends here and counts as
    // a no.
    return false;
}
} // namespace

TFrmUserList::TFrmUserList(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("관리자");
    m_list = new ListScreen({.source = Dm->DsUserList,
                             .fields = {"dName", "Level"},
                             .add = &TFrmUserInput::appendNew,
                             .edit = &TFrmUserInput::editCurrent,
                             .removeQuestion = "선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?",
                             .mayRemove = mayRemoveOperator},
                            this);
    btnAdd = m_list->addButton("추가", "사용자를 추가 합니다.\r\n단축키 : INSERT", [this] { btnAddClick(); });
    btnEdit = m_list->addButton("수정", "등록된 사용자 정보를 수정합니다.\r\n단축키 : Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "등록된 사용자를 삭제합니다.\r\n단축키 : DELETE ",
                                  [this] { btnDeleteClick(); });
    btnClose = m_list->addButton("닫기", "프로그램을 종료합니다.\r\n단축키:ESC", [this] { reject(); });
    DBGridUser = m_list->grid();
    resize(360, 300);
}

void TFrmUserList::btnAddClick()
{
    m_list->add();
}

void TFrmUserList::btnEditClick()
{
    m_list->edit();
}

void TFrmUserList::btnDeleteClick()
{
    m_list->remove();
}

} // namespace app
