#include "sales/ui/TFrmProgram.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "sales/core/ProgramCatalogue.h"
#include "sales/ui/TFrmProgramInPut.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

TFrmProgram::TFrmProgram(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("프로그램  구성");
    auto button = [this](const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(QString(hint).replace("\r\n", "\n"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnInsert = button("추가", "프로그램을 추가로 등록합니다.\r\n단축키 : INSERT");
    btnEdit = button("수정", "선택한  프로그램  내용를 수정합니다.\r\n단축키 :Enter");
    btnDelete = button("삭제", "선택된  프로그램을  삭제합니다.\r\n단축키 : DELETE ");
    btnClose = button("닫기", "화면을 닫습니다.\r\n단축키:ESC");
    DBGridProgram = new DataGrid(this);
    DBGridProgram->setDataSource(Dm->DsProgram);
    DBGridProgram->showFields({"ProgramName", "Pay", "Daesang", "Gubun", "Week", "ProgramTime"});
    KeyboardFilter::installListKeys(DBGridProgram,
                                    {[this] { btnInsertClick(); }, [this] { btnEditClick(); },
                                     [this] { btnDeleteClick(); }, [this] { btnCloseClick(); }});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnInsert, btnEdit, btnDelete, btnClose})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(DBGridProgram);
    resize(640, 420);

    connect(btnInsert, &QPushButton::clicked, this, &TFrmProgram::btnInsertClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmProgram::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmProgram::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmProgram::btnCloseClick);
    DBGridProgram->setFocus();
}

void TFrmProgram::btnInsertClick()
{
    QString error;
    if (!appendProgram(Dm->DbProgram, &error)) {
        Msg::warning(this, error);
        return;
    }
    TFrmProgramInPut input(this);
    input.exec();
}

void TFrmProgram::btnEditClick()
{
    DataTable *programs = Dm->DbProgram;
    if (programs->isEmpty())
        return;
    if (!programs->edit()) {
        Msg::error(this, programs->lastError());
        return;
    }
    TFrmProgramInPut input(this);
    input.exec();
}

void TFrmProgram::btnDeleteClick()
{
    DataTable *programs = Dm->DbProgram;
    if (programs->isEmpty())
        return;
    if (Msg::question(this, "선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?") && !programs->remove())
        Msg::error(this, programs->lastError());
}

} // namespace sales
