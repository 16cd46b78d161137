/*
 * Asks for a period and a program in one dialog. The grid shows the data module's shared program
 * source, and the button, Enter and a double click all end in btnOkClick, which accepts only a
 * valid period.
 */
#include "reports/ui/TFrmSelectDateProgram.h"

#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace reports {

TFrmSelectDateProgram::TFrmSelectDateProgram(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("프로그램 및 기간 선택");
    auto *layout = new QVBoxLayout(this);
    auto *period = new QGridLayout;
    layout->addLayout(period);
    sDate = addPeriodBox(this, period, 0, "시작", "sDate");
    eDate = addPeriodBox(this, period, 1, "종료", "eDate");
    setThisMonth(sDate, eDate);
    gridProgram = new DataGrid(this);
    gridProgram->setObjectName("gridProgram");
    gridProgram->setAccessibleName("프로그램");
    // Dm must exist before this dialog is built, since the grid is bound to its source here.
    gridProgram->setDataSource(Dm->DsProgram);
    gridProgram->showFields({"ProgramCode", "ProgramName", "Pay"});
    layout->addWidget(gridProgram, 1);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    layout->addLayout(dialogButtons(btnOk, btnCancel));
    connect(btnOk, &QPushButton::clicked, this, &TFrmSelectDateProgram::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyboardFilter::install(this);
    // Picking a program and pressing Enter applies, as a double click does.
    const auto apply = [this] { btnOkClick(); };
    // Qt reports the main Enter key and the keypad's as different keys, so both are bound.
    KeyboardFilter::installKeys(gridProgram, {{Qt::Key_Return, apply}, {Qt::Key_Enter, apply}});
    connect(gridProgram, &QAbstractItemView::doubleClicked, this, apply);
    resize(480, 420);
    sDate->setFocus();
}

void TFrmSelectDateProgram::btnOkClick()
{
    // Only the dates are tested here; the chosen row plays no part in the check. A refused period
    // leaves the dialog open.
    if (periodIsValid(this, sDate, eDate))
        accept();
}

} // namespace reports
