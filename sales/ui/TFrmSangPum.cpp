/*
 * Lists the goods and lets the operator add, edit, delete and search them. A ListScreen over
 * DsSangMast does the list work and supplies the buttons and the grid. Each button calls a method
 * here, which hands the task back to m_list or, for a search, asks for a name and calls findGoods.
 */
#include "sales/ui/TFrmSangPum.h"

#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "app/ui/Msg.h"
#include "sales/core/Goods.h"
#include "sales/ui/TFrmSangpumInput.h"

using namespace app;

namespace sales {

TFrmSangPum::TFrmSangPum(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("상품등록");
    // The search callback calls btnFindClick, as the search button does, so both ways in show the
    // same prompt.
    m_list = new ListScreen({.source = Dm->DsSangMast,
                             .fields = {"SangCode", "SangPumName", "Pay"},
                             .add = &TFrmSangpumInput::appendNew,
                             .edit = &TFrmSangpumInput::editCurrent,
                             .removeQuestion = "상품을 삭제하시겠습니까?",
                             .search = [this] { btnFindClick(); }},
                            this);
    btnInput = m_list->addButton("추가", "상품을 추가로 등록합니다.\r\n단축키 : INSERT",
                                 [this] { btnInputClick(); });
    btnEdit =
        m_list->addButton("수정", "선택한 상품을 수정합니다.\r\n단축키 : Enter", [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택된 상품을 삭제합니다.\r\n단축키 : DELETE",
                                  [this] { btnDeleteClick(); });
    btnFind = m_list->addButton("검색", "상품을 상품명으로 찾습니다.\r\n단축키 : SPACE BAR",
                                [this] { btnFindClick(); });
    btnClose = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키:ESC", [this] { btnCloseClick(); });
    DBGridEh1 = m_list->grid();
    resize(560, 420);
}

void TFrmSangPum::btnInputClick()
{
    m_list->add();
}

void TFrmSangPum::btnEditClick()
{
    m_list->edit();
}

void TFrmSangPum::btnDeleteClick()
{
    m_list->remove();
}

void TFrmSangPum::btnFindClick()
{
    QString name;
    // findGoods is skipped when the prompt returns false, so the table is not searched then.
    if (Msg::input(this, "상품찾기", "상품명을 입력하세요", &name))
        findGoods(Dm->DbSangMast, name);
}

} // namespace sales
