/*
 * Lists the ticket kinds and sells the current one through a second dialog. Button, double click
 * and list key all lead to the same method.
 */
#include "sales/ui/TFrmDayIn.h"

#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "sales/ui/DeskForms.h"
#include "sales/ui/TFrmDayInPrint.h"

#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

TFrmDayIn::TFrmDayIn(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("입장권 발매");
    Dm->DbTicket->refresh(); // with the kinds another desk may have added
    DBGrid = new DataGrid(this);
    DBGrid->setDataSource(Dm->DsTicket);
    DBGrid->showFields({"ProgramCode", "ProgramName", "Pay"});
    DBGrid->setAccessibleName(windowTitle());
    btnPay = new QPushButton("판매", this);
    btnCancel = new QPushButton("취소", this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid, 1);
    layout->addLayout(okCancelRow(btnPay, btnCancel));

    KeyboardFilter::installListKeys(DBGrid,
                                    {.edit = [this] { btnPayClick(); }, .close = [this] { reject(); }});
    connect(DBGrid, &QAbstractItemView::doubleClicked, this, &TFrmDayIn::btnPayClick);
    connect(btnPay, &QPushButton::clicked, this, &TFrmDayIn::btnPayClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 360);
    DBGrid->setFocus();
}

void TFrmDayIn::btnPayClick()
{
    if (Dm->DbTicket->isEmpty())
        return;
    // No ticket kind is passed on: the sale dialog takes it from the current row of Dm->DbTicket.
    // A sale that is cancelled or can't be started returns false, which leaves this list open for
    // another choice.
    if (TFrmDayInPrint::appendNew(this))
        accept();
}

} // namespace sales
