/*
 * Asks for a period, prefilled by the caller, and has deletePeriod remove its entries once the
 * operator confirms. The click handler checks both dates, then asks, then deletes. The dialog's
 * result tells the caller how it went: accepted after a successful deletion, rejected on cancel or
 * when the question is declined.
 */
#include "cashbook/ui/TFrmAcDelete.h"

#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "cashbook/core/CashBook.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace cashbook {

TFrmAcDelete::TFrmAcDelete(QWidget *parent, const QString &from, const QString &to) : QDialog(parent)
{
    setWindowTitle("기간 자료 삭제");
    auto *period = new QGroupBox("기간선택", this);
    sDate = new DateBox(period);
    sDate->setText(from);
    eDate = new DateBox(period);
    eDate->setText(to);
    auto *form = new QFormLayout(period);
    form->addRow("에서", sDate);
    form->addRow("까지", eDate);
    btndelete = new QPushButton("삭  제", this);
    btnCancel = new QPushButton("취  소", this);
    // Dialog buttons are auto-default unless told otherwise, and Enter in a date box would then
    // press one of them.
    btndelete->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btndelete);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(period);
    layout->addLayout(buttons);

    KeyboardFilter::install(this);
    connect(btndelete, &QPushButton::clicked, this, &TFrmAcDelete::btndeleteClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    sDate->setFocus();
}

void TFrmAcDelete::btndeleteClick()
{
    if (!IsDateText(sDate->text()) || !IsDateText(eDate->text())) {
        Msg::warning(this, "기간을 정확히 선택하세요");
        return;
    }
    // Declining closes the whole dialog as a cancel, while a bad date or a failed deletion leaves
    // it open with the dates kept.
    if (!Msg::question(this, "선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?.")) {
        reject();
        return;
    }
    QString error;
    if (!deletePeriod(TDm::ConnectionName, sDate->text(), eDate->text(), Clock::today().toString(Qt::ISODate),
                      {}, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace cashbook
