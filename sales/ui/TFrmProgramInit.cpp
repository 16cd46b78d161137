#include "sales/ui/TFrmProgramInit.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Msg.h"
#include "sales/core/CodeNumbering.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

namespace {
struct PanelTexts
{
    Attribute attribute;
    const char *title;
    const char *caption;
    const char *addPrompt;
    const char *editPrompt;
    const char *confirm;
};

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
    QPushButton **adds[] = {&btnAdd1, &btnAdd2, &btnAdd3, &btnAdd4};
    QPushButton **edits[] = {&btnEdit1, &btnEdit2, &btnEdit3, &btnEdit4};
    QPushButton **deletes[] = {&btnDelete1, &btnDelete2, &btnDelete3, &btnDelete4};
    DataGrid **grids[] = {&DBGrid1, &DBGrid2, &DBGrid3, &DBGrid4};
    auto *layout = new QGridLayout(this);
    for (int i = 0; i < 4; ++i) {
        auto *panel = new QGroupBox(Panels[i].title, this);
        *adds[i] = new QPushButton("추가", panel);
        *edits[i] = new QPushButton("수정", panel);
        *deletes[i] = new QPushButton("삭제", panel);
        *grids[i] = new DataGrid(panel);
        (*grids[i])->setDataSource(listOf(*Dm, Panels[i].attribute).source);
        auto *buttons = new QHBoxLayout;
        for (QPushButton *b : {*adds[i], *edits[i], *deletes[i]})
            buttons->addWidget(b);
        buttons->addStretch();
        auto *column = new QVBoxLayout(panel);
        column->addLayout(buttons);
        column->addWidget(*grids[i]);
        layout->addWidget(panel, i / 2, i % 2);
        connect(*adds[i], &QPushButton::clicked, this, [this, i] { addCode(i); });
        connect(*edits[i], &QPushButton::clicked, this, [this, i] { editCode(i); });
        connect(*deletes[i], &QPushButton::clicked, this, [this, i] { deleteCode(i); });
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
    if (list->isEmpty())
        return;
    QString value = list->text(fieldsOf(Panels[panel].attribute).value);
    QString error;
    while (Msg::input(this, Panels[panel].caption, Panels[panel].editPrompt, &value)) {
        if (changeListValue(list, Panels[panel].attribute, value, &error))
            return;
        Msg::error(this, error);
    }
}

void TFrmProgramInit::deleteCode(int panel)
{
    DataTable *list = panelList(panel);
    if (list->isEmpty())
        return;
    if (Msg::question(this, Panels[panel].confirm) && !list->remove())
        Msg::error(this, list->lastError());
}

} // namespace sales
