/*
 * Shows the trainer list in a dialog that hands adding, editing and deleting to a ListScreen,
 * giving it the data source, the input functions and the delete question.
 */
#include "sales/ui/TFrmDamdang.h"

#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "sales/ui/TFrmDamdangInput.h"

using namespace app;

namespace sales {

TFrmDamdang::TFrmDamdang(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("트레이너");
    // Dm must exist before this dialog is built, since its DsDamdang is read here.
    m_list = new ListScreen({.source = Dm->DsDamdang,
                             .add = &TFrmDamdangInput::appendNew,
                             .edit = &TFrmDamdangInput::editCurrent,
                             .removeQuestion = "선택된 트레이너를 삭제하시겠습니까?"},
                            this);
    // The button calls the dialog's own click method, which passes the work back to m_list.
    btnInput = m_list->addButton("신규", "트레이너를 추가로 등록합니다.\r\n단축키 : INSERT",
                                 [this] { btnInputClick(); });
    btnEdit = m_list->addButton("수정", "선택한 트레이너 내용을 수정합니다.\r\n단축키 : Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택된 트레이너를 삭제합니다.\r\n단축키 : DELETE",
                                  [this] { btnDeleteClick(); });
    btnclose = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키:ESC", [this] { btncloseClick(); });
    DBGridEh1 = m_list->grid();
    resize(760, 420);
}

void TFrmDamdang::btnInputClick()
{
    m_list->add();
}

void TFrmDamdang::btnEditClick()
{
    m_list->edit();
}

void TFrmDamdang::btnDeleteClick()
{
    // Nothing is asked here; the question's text went to m_list as removeQuestion.
    m_list->remove();
}

} // namespace sales
