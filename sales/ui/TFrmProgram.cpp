/*
 * Shows the programs in a list with buttons to add, edit, delete and close. A ListScreen does the
 * list work: it is given the data source, the columns, the question asked before deleting and the
 * two TFrmProgramInPut functions that open the entry form. Each button calls a Click method here,
 * which hands the action to the ListScreen.
 */
#include "sales/ui/TFrmProgram.h"

#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "sales/ui/TFrmProgramInPut.h"

using namespace app;

namespace sales {

TFrmProgram::TFrmProgram(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("프로그램  구성");
    m_list = new ListScreen({.source = Dm->DsProgram,
                             .fields = {"ProgramName", "Pay", "Daesang", "Gubun", "Week", "ProgramTime"},
                             .add = &TFrmProgramInPut::appendNew,
                             .edit = &TFrmProgramInPut::editCurrent,
                             .removeQuestion = "선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?"},
                            this);
    btnInsert = m_list->addButton("추가", "프로그램을 추가로 등록합니다.\r\n단축키 : INSERT",
                                  [this] { btnInsertClick(); });
    btnEdit = m_list->addButton("수정", "선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE ",
                                  [this] { btnDeleteClick(); });
    btnClose = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키:ESC", [this] { btnCloseClick(); });
    // The grid is created by the ListScreen; this member only gives direct access to it.
    DBGridProgram = m_list->grid();
    resize(640, 420);
}

void TFrmProgram::btnInsertClick()
{
    m_list->add();
}

void TFrmProgram::btnEditClick()
{
    m_list->edit();
}

void TFrmProgram::btnDeleteClick()
{
    m_list->remove();
}

} // namespace sales
