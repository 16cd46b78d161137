/*
 * Shows a send's recipients in a grid with tick boxes and loads them from the mailing list.
 * readMailingList walks the rows through forEachMailingRow, turns each into a recipient or skips
 * it, then passes the whole list to the model and its size to the count label. The tick buttons
 * and the space key act on the model, which the grid displays. Building the page reads nothing;
 * the list comes with the first reading.
 */
#include "messaging/ui/RecipientPage.h"

#include "app/core/Amounts.h"
#include "app/ui/KeyboardFilter.h"
#include "messaging/core/Recipients.h"
#include "messaging/ui/MailingListRows.h"
#include "messaging/ui/RecipientModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

using namespace app;

namespace messaging {

RecipientPage::RecipientPage(QWidget *parent) : QWidget(parent)
{
    m_model = new RecipientModel(this);
    AdvGrid = new QTableView(this);
    AdvGrid->setObjectName("AdvGrid");
    AdvGrid->setAccessibleName("전송 명단");
    AdvGrid->setModel(m_model);
    AdvGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvGrid->verticalHeader()->hide();
    AdvGrid->verticalHeader()->setDefaultSectionSize(22);
    AdvGrid->setColumnWidth(RecipientModel::NumberColumn, 60);
    AdvGrid->setColumnWidth(RecipientModel::TickColumn, 50);
    AdvGrid->setColumnWidth(RecipientModel::NameColumn, 120);
    AdvGrid->setColumnWidth(RecipientModel::MobileColumn, 130);
    // The home number is the last column and takes the remaining width, so it gets none of its own
    // above.
    AdvGrid->horizontalHeader()->setStretchLastSection(true);

    btnReadList = new QPushButton("발송 명단 읽기", this);
    btnTickAll = new QPushButton("모두 선택", this);
    btnUntickAll = new QPushButton("선택 해제", this);
    auto *countLabel = new QLabel("명단수", this);
    DspTotalSu = new QLabel("0", this);
    DspTotalSu->setObjectName("DspTotalSu");
    DspTotalSu->setAccessibleName("명단수");
    DspTotalSu->setMinimumWidth(60);
    DspTotalSu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DspTotalSu->setFrameShape(QFrame::StyledPanel);
    countLabel->setBuddy(DspTotalSu);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setAccessibleName("명단 읽기 진행");
    // A new QProgressBar counts as reset and shows no percentage; the value 0 makes it read 0%
    // before the first reading.
    ProgressBar1->setValue(0);

    auto *bar = new QHBoxLayout;
    for (QPushButton *button : {btnReadList, btnTickAll, btnUntickAll}) {
        // Keeps Enter in a dialog from pressing one of these buttons.
        button->setAutoDefault(false);
        bar->addWidget(button);
    }
    bar->addSpacing(20);
    bar->addWidget(countLabel);
    bar->addWidget(DspTotalSu);
    bar->addWidget(ProgressBar1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(AdvGrid, 1);

    // Space ticks or clears the row wherever the cursor is in it; Tab leaves
    // the grid, so Ctrl+Tab reaches the pages.
    AdvGrid->setTabKeyNavigation(false);
    KeyboardFilter::installKeys(
        AdvGrid, {{Qt::Key_Space, [this] { m_model->toggle(AdvGrid->currentIndex().row()); }}});

    connect(btnReadList, &QPushButton::clicked, this, &RecipientPage::readMailingList);
    connect(btnTickAll, &QPushButton::clicked, this, [this] { m_model->setAllTicked(true); });
    connect(btnUntickAll, &QPushButton::clicked, this, [this] { m_model->setAllTicked(false); });
}

// Recipients are collected apart and set in one call, so the grid doesn't change row by row while
// the bar moves. Without a data module the callback never runs, and the model gets an empty list
// and the label a count of 0.
void RecipientPage::readMailingList()
{
    QList<Recipient> recipients;
    forEachMailingRow(ProgressBar1, [&](const QSqlRecord &record) {
        const auto recipient =
            recipientFromRow(record.value("Name").toString(), record.value("tel1").toString(),
                             record.value("handphone").toString());
        // A row that yields no recipient is left out but still moves the bar. Of 10 rows with 3
        // such, the bar ends at 10 and the count is 7.
        if (recipient)
            recipients.append(*recipient);
    });
    m_model->setRows(recipients);
    showCount(int(recipients.size()));
}

// Shows the number it is given and doesn't ask the model, so code that sets the rows by another
// way has to call this as well. Ticking leaves it unchanged, as it counts listed rows and not
// ticked ones.
void RecipientPage::showCount(int count)
{
    DspTotalSu->setText(formatAmount(count));
}

} // namespace messaging
