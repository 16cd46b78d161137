/*
 * Shows the account codes in a list with buttons to add, change, delete and close. A ListScreen
 * does the work: the constructor hands it the data source, the columns and the static functions of
 * TFrmGaejungInput, and the button handlers just pass the click on to it.
 */
#include "cashbook/ui/TFrmGaejung.h"

#include "app/core/TDm.h"
#include "app/ui/ListScreen.h"
#include "cashbook/ui/TFrmGaejungInput.h"

using namespace app;

namespace cashbook {

TFrmGaejung::TFrmGaejung(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("계정");
    // The list keeps the order the table has: by entry, or by code once a
    // cash-book dialog has ordered it.
    m_list = new ListScreen({.source = Dm->DsGaejung,
                             .fields = {"GaejungCode", "GaejungName", "InorOut"},
                             .add = &TFrmGaejungInput::appendNew,
                             .edit = &TFrmGaejungInput::editCurrent,
                             .removeQuestion = "계정코드를 삭제하시겠습니까?"},
                            this);
    // The handlers use m_list, so it has to be set before a button can be clicked. A click and a
    // direct call of the handler take the same path.
    btnInsert =
        m_list->addButton("추가", "계정코드를 추가합니다.\r\n단축키 : INSERT", [this] { btnInsertClick(); });
    btnEdit = m_list->addButton("수정", "선택한 계정코드를 수정합니다.\r\n단축키 : Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택한 계정코드를 삭제합니다.\r\n단축키 : DELETE",
                                  [this] { btnDeleteClick(); });
    btnQuit = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키 : ESC", [this] { btnQuitClick(); });
    DBGrid1 = m_list->grid();
    resize(480, 420);
}

void TFrmGaejung::btnInsertClick()
{
    m_list->add();
}

void TFrmGaejung::btnEditClick()
{
    m_list->edit();
}

void TFrmGaejung::btnDeleteClick()
{
    m_list->remove();
}

} // namespace cashbook
