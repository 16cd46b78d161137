/*
 * Shows the postal-code table in a dialog and lets the user add, edit, delete and search its rows.
 * The constructor opens the table first and then hands its data source to a ListScreen, which
 * supplies the grid, the buttons and the row actions. The buttons pass through the click handlers
 * to that ListScreen, and its add and edit callbacks open TFrmZipcodeInput on the same table
 * object, so grid and form work on one current row. Searching goes through btnFindClick, whether
 * it starts from the button or from the ListScreen's own search callback.
 */
#include "members/ui/TFrmZipcode.h"

#include "app/core/DataSource.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/ListScreen.h"
#include "app/ui/Msg.h"
#include "members/core/ZipcodeTable.h"
#include "members/ui/TFrmZipcodeInput.h"

using namespace app;

namespace members {

TFrmZipcode::TFrmZipcode(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("우편번호 ");
    // Only this screen browses the table, so it lives and dies with the screen.
    DbZipcode = new DataTable(TDm::ConnectionName, *Schema::find("Zipcode"), this);
    DsZipcode = new DataSource(DbZipcode, this);
    // A failed open is reported but does not stop the construction: the list and its buttons are
    // still built, so the pointers set below are valid either way.
    if (!DbZipcode->open())
        Msg::error(this, DbZipcode->lastError());
    m_list =
        new ListScreen({.source = DsZipcode,
                        .fields = {"Zipcode", "Sido", "Gugun", "Dong", "Ri", "iland", "Bunji", "abulk"},
                        .add = [this](QWidget *window) { TFrmZipcodeInput::appendNew(window, DbZipcode); },
                        .edit = [this](QWidget *window) { TFrmZipcodeInput::editCurrent(window, DbZipcode); },
                        .removeQuestion = "선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?",
                        .search = [this] { btnFindClick(); }},
                       this);
    btnAdd =
        m_list->addButton("추가", "우편번호를 추가합니다.\r\n단축키 : INSERT", [this] { btnAddClick(); });
    btnEdit = m_list->addButton("수정", "선택한 우편번호를 수정합니다.\r\n단축키 : Enter",
                                [this] { btnEditClick(); });
    btnDelete = m_list->addButton("삭제", "선택된 우편번호를 삭제합니다.\r\n단축키 : DELETE",
                                  [this] { btnDeleteClick(); });
    btnFind = m_list->addButton("검색", "우편번호를 읍면동으로 찾습니다.\r\n단축키 : SPACE BAR",
                                [this] { btnFindClick(); });
    btnClose = m_list->addButton("닫기", "화면을 닫습니다.\r\n단축키:ESC", [this] { btnCloseClick(); });
    DBGrid = m_list->grid();
    // The title ends in a space, which is trimmed so that the grid's accessible name is the bare
    // word.
    DBGrid->setAccessibleName(windowTitle().trimmed());
    resize(820, 480);
}

void TFrmZipcode::btnAddClick()
{
    m_list->add();
}

void TFrmZipcode::btnEditClick()
{
    m_list->edit();
}

void TFrmZipcode::btnDeleteClick()
{
    m_list->remove();
}

void TFrmZipcode::btnFindClick()
{
    QString dong;
    // A cancelled prompt returns before the table is touched, so the rows shown stay as they were.
    if (!Msg::input(this, "우편번호 찾기", "읍면동을 입력하세요", &dong))
        return;
    if (QString error; !findDong(DbZipcode, dong, &error))
        Msg::error(this, error);
}

} // namespace members
