/*
 * Asks for one of three reports and a period, then has the chosen report shown. The constructor
 * builds the form and wires the keys; btnOkClick checks both dates, turns the checked radio's id
 * into a report builder and passes the result to showReport. The dialog is accepted only when
 * showReport returns true, so a bad date or a failed report leaves it open with the choices
 * intact.
 */
#include "cashbook/ui/TFrmAccountPrint.h"

#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "app/ui/BandReport.h"
#include "app/ui/DateBox.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "cashbook/ui/AccountReports.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace app;

namespace cashbook {

TFrmAccountPrint::TFrmAccountPrint(QWidget *parent, const QString &from, const QString &to)
    : QDialog(parent), showReport(&previewReport)
{
    setWindowTitle("인쇄");
    auto *choice = new QGroupBox("[출력물 선택]", this);
    rgReport = new QButtonGroup(this);
    rbCashBook = new QRadioButton("현금 출납부", choice);
    rbAccountTotals = new QRadioButton("계정별 합계", choice);
    rbLedger = new QRadioButton("계정별 원장", choice);
    auto *choiceLayout = new QVBoxLayout(choice);
    // The ids come from the pre-increment, so the radios get 1, 2 and 3 in the order of this list.
    // btnOkClick picks the builder by these ids; reordering the list would make a caption print
    // another report.
    int id = 0;
    for (QRadioButton *radio : {rbCashBook, rbAccountTotals, rbLedger}) {
        rgReport->addButton(radio, ++id);
        choiceLayout->addWidget(radio);
    }
    rbCashBook->setChecked(true);

    auto *period = new QGroupBox("[기간 설정]", this);
    sDate = new DateBox(period);
    // The texts passed in are not checked here; btnOkClick tests whatever the boxes hold when it
    // is clicked.
    sDate->setText(from);
    eDate = new DateBox(period);
    eDate->setText(to);
    auto *periodLayout = new QHBoxLayout(period);
    for (const auto &[box, caption] : {std::pair{sDate, "에서"}, std::pair{eDate, "까지"}}) {
        periodLayout->addWidget(box);
        periodLayout->addWidget(buddyLabel(caption, box, period));
    }

    btnOk = new QPushButton("출력", this);
    btnCancel = new QPushButton("취소", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnOk, btnCancel}) {
        // An auto-default button in a QDialog is clicked by Enter; with that off, Enter stays free
        // for moving between the boxes.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(btnOk, &QPushButton::clicked, this, &TFrmAccountPrint::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmAccountPrint::btnCancelClick);

    const QList<std::pair<QWidget *, const char *>> names{
        {rbCashBook, "rbCashBook"}, {rbAccountTotals, "rbAccountTotals"},
        {rbLedger, "rbLedger"},     {sDate, "sDate"},
        {eDate, "eDate"},           {btnOk, "btnOk"},
        {btnCancel, "btnCancel"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(name);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(choice);
    layout->addWidget(period);
    layout->addLayout(buttons);

    KeyboardFilter::install(this);
    // The arrows choose within the group; Enter goes on to the period.
    const auto toPeriod = [this] { sDate->setFocus(Qt::TabFocusReason); };
    for (QAbstractButton *radio : rgReport->buttons())
        KeyboardFilter::installKeys(radio, {{Qt::Key_Return, toPeriod}, {Qt::Key_Enter, toPeriod}});
    rbCashBook->setFocus();
}

void TFrmAccountPrint::btnOkClick()
{
    const QString from = sDate->text();
    const QString to = eDate->text();
    if (!IsDateText(from) || !IsDateText(to)) {
        Msg::information(this, "기간을 설정하세요...");
        return;
    }
    // Id 3 takes report 3 and id 2 report 2; any other id falls to report 1. All three builders
    // share one signature, so a single call below serves them.
    const auto build = rgReport->checkedId() == 3   ? &TFrmAccountReport3
                       : rgReport->checkedId() == 2 ? &TFrmAccountReport2
                                                    : &TFrmAccountReport1;
    QString error;
    // build runs first and its result goes straight to showReport. On failure the reason in error
    // is shown and the dialog stays open for another try.
    if (!showReport(this, build(TDm::ConnectionName, from, to), &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

void TFrmAccountPrint::btnCancelClick()
{
    reject();
}

} // namespace cashbook
