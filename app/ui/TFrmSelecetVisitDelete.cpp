/*
 * Asks for a start and an end date and is accepted only when periodIsValid passes the pair. It
 * deletes nothing itself: the chosen dates stay in sDate and eDate, which are public.
 */
#include "app/ui/TFrmSelecetVisitDelete.h"

#include "app/ui/DateBox.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TFrmSelecetVisitDelete::TFrmSelecetVisitDelete(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("자료 삭제 ");
    auto *period = new QGroupBox("기간 선택", this);
    auto *dates = new QGridLayout(period);
    sDate = addPeriodBox(period, dates, 0, "시작일", "sDate");
    eDate = addPeriodBox(period, dates, 1, "종료일", "eDate");
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addLayout(dialogButtons(btnOk, btnCancel));

    KeyboardFilter::install(this);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSelecetVisitDelete::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    sDate->setFocus();
}

void TFrmSelecetVisitDelete::btnOkClick()
{
    // When the check fails the dialog stays open with both dates as entered, so they can be
    // corrected.
    if (periodIsValid(this, sDate, eDate))
        accept();
}

} // namespace app
