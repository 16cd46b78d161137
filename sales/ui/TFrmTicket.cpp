/*
 * Lists the ticket kinds and lets the operator add, edit and delete them. A ListScreen over
 * DsTicket provides the buttons and the grid. The button methods pass their task back to it, and
 * it opens TFrmTicketInput through the two functions given here.
 */
#include "sales/ui/TFrmTicket.h"

#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "sales/ui/TFrmTicketInput.h"

using namespace app;

namespace sales {

TFrmTicket::TFrmTicket(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("입장권 등록");
    // No search callback is set here and no search button is added, so the list offers add, edit,
    // delete and close.
    m_list = new ListScreen({.source = Dm->DsTicket,
                             .fields = {"ProgramCode", "ProgramName", "Pay"},
                             .add = &TFrmTicketInput::appendNew,
                             .edit = &TFrmTicketInput::editCurrent,
                             .removeQuestion = "입장권을 삭제히시겠습니까?"},
                            this);
    btnInput = m_list->addButton("추가", "입장권을 추가로 등록합니다.\r\n단축키 : INSERT",
                                 [this] { btnInputClick(); });
    btnEdit = m_list->addButton("수정", "선택한 입장권을 수정합니다.\r\n단축키 : Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택된 입장권을 삭제합니다.\r\n단축키 : DELETE",
                                  [this] { btnDeleteClick(); });
    btnClose = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키:ESC", [this] { btnCloseClick(); });
    DBGrid = m_list->grid();
    resize(480, 360);
}

void TFrmTicket::btnInputClick()
{
    m_list->add();
}

void TFrmTicket::btnEditClick()
{
    m_list->edit();
}

void TFrmTicket::btnDeleteClick()
{
    m_list->remove();
}

} // namespace sales
