/*
 * Asks for a period, starting from the current month, and accepts only one that passes
 * periodIsValid. The caller reads the dates from the public boxes afterwards.
 */
#include "reports/ui/TFrmSelectDate.h"

#include "app/ui/DateBox.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace reports {

TFrmSelectDate::TFrmSelectDate(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("기간 선택");
    auto *layout = new QVBoxLayout(this);
    auto *period = new QGridLayout;
    layout->addLayout(period);
    sDate = addPeriodBox(this, period, 0, "부터", "sDate");
    eDate = addPeriodBox(this, period, 1, "까지", "eDate");
    setThisMonth(sDate, eDate);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    layout->addLayout(dialogButtons(btnOk, btnCancel));
    // Goes through btnOkClick rather than straight to accept, so the period is checked first.
    connect(btnOk, &QPushButton::clicked, this, &TFrmSelectDate::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    KeyboardFilter::install(this);
    sDate->setFocus();
}

void TFrmSelectDate::btnOkClick()
{
    // On an invalid period the dialog stays open with the entered dates.
    if (periodIsValid(this, sDate, eDate))
        accept();
}

} // namespace reports
