#include "sales/ui/TFrmDamdang.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "sales/core/Trainers.h"
#include "sales/ui/TFrmDamdangInput.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

TFrmDamdang::TFrmDamdang(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("트레이너");
    auto button = [this](const QString &caption, const QString &hint) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(QString(hint).replace("\r\n", "\n"));
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    btnInput = button("신규", "트레이너를 추가로 등록합니다.\r\n단축키 : INSERT");
    btnEdit = button("수정", "선택한 트레이너 내용을 수정합니다.\r\n단축키 : Enter");
    btnDelete = button("삭제", "선택된 트레이너를 삭제합니다.\r\n단축키 : DELETE");
    btnclose = button("닫기", "화면을 닫습니다.\r\n단축키:ESC");
    DBGridEh1 = new DataGrid(this);
    DBGridEh1->setDataSource(Dm->DsDamdang);
    KeyboardFilter::installListKeys(DBGridEh1, {[this] { btnInputClick(); }, [this] { btnEditClick(); },
                                                [this] { btnDeleteClick(); }, [this] { btncloseClick(); }});

    auto *toolbar = new QHBoxLayout;
    for (QPushButton *b : {btnInput, btnEdit, btnDelete, btnclose})
        toolbar->addWidget(b);
    toolbar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(toolbar);
    layout->addWidget(DBGridEh1);
    resize(760, 420);

    connect(btnInput, &QPushButton::clicked, this, &TFrmDamdang::btnInputClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmDamdang::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmDamdang::btnDeleteClick);
    connect(btnclose, &QPushButton::clicked, this, &TFrmDamdang::btncloseClick);
    DBGridEh1->setFocus();
}

void TFrmDamdang::btnInputClick()
{
    QString error;
    if (!appendTrainer(Dm->DbDamdang, &error)) {
        Msg::warning(this, error);
        return;
    }
    TFrmDamdangInput input(this);
    input.exec();
}

void TFrmDamdang::btnEditClick()
{
    DataTable *trainers = Dm->DbDamdang;
    if (trainers->isEmpty())
        return;
    if (!trainers->edit()) {
        Msg::error(this, trainers->lastError());
        return;
    }
    TFrmDamdangInput input(this);
    input.exec();
}

void TFrmDamdang::btnDeleteClick()
{
    DataTable *trainers = Dm->DbDamdang;
    if (trainers->isEmpty())
        return;
    if (Msg::question(this, "선택된 트레이너를 삭제하시겠습니까?") && !trainers->remove())
        Msg::error(this, trainers->lastError());
}

} // namespace sales
