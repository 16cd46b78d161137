/*
 * Lays out a grid of mail recipients above a row of buttons and wires the ticking to the model.
 * The space key toggles one row, and two of the buttons tick or clear them all. The third,
 * btnRead, is only created and placed here; being public, it can be connected from outside, with
 * model() as the way to the list.
 */
#include "messaging/ui/MailRecipientPage.h"

#include "app/ui/KeyboardFilter.h"
#include "messaging/ui/MailRecipientModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace app;

namespace messaging {

MailRecipientPage::MailRecipientPage(QWidget *parent) : QWidget(parent)
{
    m_model = new MailRecipientModel(this);
    AdvGrid = new QTableView(this);
    AdvGrid->setObjectName("AdvGrid");
    AdvGrid->setAccessibleName("발송 예정 명단");
    AdvGrid->setModel(m_model);
    AdvGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    AdvGrid->verticalHeader()->hide();
    AdvGrid->verticalHeader()->setDefaultSectionSize(22);
    // Widths come after setModel, because the header has no sections to size until a model
    // supplies the columns.
    AdvGrid->setColumnWidth(MailRecipientModel::NumberColumn, 50);
    AdvGrid->setColumnWidth(MailRecipientModel::TickColumn, 40);
    AdvGrid->setColumnWidth(MailRecipientModel::NameColumn, 100);
    AdvGrid->horizontalHeader()->setStretchLastSection(true);

    auto addButton = [this](const QString &caption, const char *name) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // In a dialog, Enter would otherwise press one of these buttons, as a QPushButton there is
        // auto-default.
        button->setAutoDefault(false);
        return button;
    };
    btnAllSelect = addButton("모두선택", "btnAllSelect");
    btnSelectCancel = addButton("선택해제", "btnSelectCancel");
    btnRead = addButton("명단 읽기", "btnRead");

    auto *bar = new QHBoxLayout;
    bar->addWidget(btnAllSelect);
    bar->addWidget(btnSelectCancel);
    bar->addStretch(1);
    bar->addWidget(btnRead);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(AdvGrid, 1);
    layout->addLayout(bar);

    // Space ticks or clears the row wherever the cursor is in it; Tab leaves the grid.
    AdvGrid->setTabKeyNavigation(false);
    // The row is looked up at each key press. With no current cell the index is invalid and toggle
    // receives -1.
    KeyboardFilter::installKeys(
        AdvGrid, {{Qt::Key_Space, [this] { m_model->toggle(AdvGrid->currentIndex().row()); }}});

    connect(btnAllSelect, &QPushButton::clicked, this, [this] { m_model->setAllTicked(true); });
    connect(btnSelectCancel, &QPushButton::clicked, this, [this] { m_model->setAllTicked(false); });
}

} // namespace messaging
