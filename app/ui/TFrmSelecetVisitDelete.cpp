#include "app/ui/TFrmSelecetVisitDelete.h"

#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {
DateBox *addDateBox(QGroupBox *group, QGridLayout *layout, int row, const char *caption, const char *name)
{
    auto *box = new DateBox(group);
    box->setObjectName(name);
    box->setAccessibleName(caption);
    auto *label = new QLabel(caption, group);
    label->setBuddy(box);
    layout->addWidget(label, row, 0);
    layout->addWidget(box, row, 1);
    return box;
}
} // namespace

TFrmSelecetVisitDelete::TFrmSelecetVisitDelete(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("자료 삭제 ");
    auto *period = new QGroupBox("기간 선택", this);
    auto *dates = new QGridLayout(period);
    sDate = addDateBox(period, dates, 0, "시작일", "sDate");
    eDate = addDateBox(period, dates, 1, "종료일", "eDate");
    btnOk = new QPushButton("적용", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("취소", this);
    btnCancel->setObjectName("btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOk, btnCancel}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addLayout(buttons);

    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSelecetVisitDelete::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    sDate->setFocus();
}

void TFrmSelecetVisitDelete::btnOkClick()
{
    if (periodIsValid(this, sDate, eDate))
        accept();
}

} // namespace app
