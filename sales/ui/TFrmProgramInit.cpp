/*
 * Maintains the four code lists behind a program's attributes, one panel for each, in a two-by-two
 * grid. The panel index ties everything together: it selects the texts and attribute in Panels,
 * the ListScreen in m_lists and the buttons and grid of the form. Adding and editing go from a
 * button through the ListScreen to addCode or editCode, which prompt until a value is accepted or
 * the operator cancels.
 */
#include "sales/ui/TFrmProgramInit.h"

#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "sales/core/CodeNumbering.h"
#include "sales/core/ProgramAttributes.h"

#include <QGridLayout>
#include <QGroupBox>

using namespace app;

namespace sales {

namespace {
// What differs between the panels; everything else is shared code.
struct PanelTexts
{
    Attribute attribute;
    const char *title;
    const char *caption;
    const char *addPrompt;
    const char *editPrompt;
    const char *confirm;
};

// The position is the panel index, so the order must match the numbered buttons and grids, 0 being
// those ending in 1.
const PanelTexts Panels[] = {
    {Attribute::Gubun, "프로그램 분류", "프로그램 분류", "프로그램명을 입력하세요", "프로그램명을 입력하세요",
     "프로그램이 삭제 됩니다.\r\r 삭제할까요?"},
    {Attribute::Daesang, "프로그램 대상", "프로그램 대상", "프로그램 대상을 입력하세요",
     "프로그램 대상을 입력하세요", "대상이 삭제 됩니다.\r\r 삭제할까요?"},
    {Attribute::Time, "프로그램 기간", "프로그램 기간", "프로그램 기간(숫자만)을 입력하세요",
     "프로그램 기간을 입력하세요", "기간이 삭제 됩니다.\r\r 삭제할까요?"},
    {Attribute::Week, "프로그램 요일", "이용 요일", "이용가능한 요일을 입력하세요",
     "이용가능한 요일을 입력하세요", "요일이 삭제 됩니다.\r\r 삭제할까요?"},
};

DataTable *panelList(int panel)
{
    return listOf(*Dm, Panels[panel].attribute).table;
}
} // namespace

TFrmProgramInit::TFrmProgramInit(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("프로그램 기초 항목");
    // Addresses of the members, so that the loop can fill each numbered button and grid by index.
    QPushButton **adds[] = {&btnAdd1, &btnAdd2, &btnAdd3, &btnAdd4};
    QPushButton **edits[] = {&btnEdit1, &btnEdit2, &btnEdit3, &btnEdit4};
    QPushButton **deletes[] = {&btnDelete1, &btnDelete2, &btnDelete3, &btnDelete4};
    DataGrid **grids[] = {&DBGrid1, &DBGrid2, &DBGrid3, &DBGrid4};
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QGroupBox(Panels[i].title, this);
        auto *list = new ListScreen({.source = listOf(*Dm, Panels[i].attribute).source,
                                     .add = [this, i](QWidget *) { addCode(i); },
                                     .edit = [this, i](QWidget *) { editCode(i); },
                                     .removeQuestion = Panels[i].confirm},
                                    panel);
        *adds[i] = list->addButton("추가", {}, [list] { list->add(); });
        *edits[i] = list->addButton("수정", {}, [list] { list->edit(); });
        *deletes[i] = list->addButton("삭제", {}, [list] { list->remove(); });
        *grids[i] = list->grid();
        m_lists[i] = list;
        // Panels 0 and 1 form the top row, 2 and 3 the bottom one: 3 / 2 is 1 and 3 % 2 is 1.
        layout->addWidget(panel, i / 2, i % 2);
    }
    resize(560, 480);
}

void TFrmProgramInit::addCode(int panel)
{
    DataTable *list = panelList(panel);
    QString error;
    // Refused before the prompt, so that nothing typed is lost to a full list.
    if (nextCodeAfterLastRow(*list, fieldsOf(Panels[panel].attribute).code, &error).isEmpty()) {
        Msg::warning(this, error);
        return;
    }
    // A refused value is offered again, so the operator can correct it instead of retyping it.
    QString value;
    while (Msg::input(this, Panels[panel].caption, Panels[panel].addPrompt, &value)) {
        if (addListCode(list, Panels[panel].attribute, value, &error))
            return;
        Msg::error(this, error);
    }
}

void TFrmProgramInit::editCode(int panel)
{
    DataTable *list = panelList(panel);
    // The prompt opens with the value of the current row. After a refusal it keeps what was typed,
    // as the variable lives outside the loop.
    QString value = list->text(fieldsOf(Panels[panel].attribute).value);
    QString error;
    while (Msg::input(this, Panels[panel].caption, Panels[panel].editPrompt, &value)) {
        if (changeListValue(list, Panels[panel].attribute, value, &error))
            return;
        Msg::error(this, error);
    }
}

} // namespace sales
