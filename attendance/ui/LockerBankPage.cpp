/*
 * Shows one bank of lockers as a grid of fixed size and turns clicks and keys into calls on the
 * locker functions. The constructor picks the table and the texts by bank; activate then reads the
 * table again and draws page 0. Cells do not store their locker: the number is worked out from
 * m_page, row and column whenever it is needed. Whether the table is empty decides which buttons
 * work, so creating and initializing both call enableButtons afterwards.
 */
#include "attendance/ui/LockerBankPage.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "attendance/core/LockerBank.h"
#include "attendance/core/LockerPages.h"
#include "attendance/core/Lockers.h"
#include "attendance/ui/TFrmManRaca.h"
#include "attendance/ui/TFrmWomanRaca.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace app;

namespace attendance {

namespace {
constexpr int CellWidth = 100;
constexpr int CellHeight = 23;
const QColor TakenColour(0xd6, 0xe8, 0xff);
const QColor OverdueColour(0xff, 0xd0, 0xd0);
} // namespace

LockerBankPage::LockerBankPage(Bank bank, QWidget *parent)
    : QWidget(parent), m_bank(bank), m_rules(bank == Bank::Men ? menLockers() : womenLockers()),
      m_lockers(bank == Bank::Men ? Dm->DbRaca : Dm->DbRaca1)
{
    // ShowLockers reads rows by position, so this order by number is what puts locker 1 in the
    // first cell.
    m_lockers->setIndexName("IRacaNo");
    QWidget *buttons = buildButtons();
    buildGrid(); // its keys press the paging buttons
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buttons);
    layout->addWidget(Grid, 1);
    setFocusProxy(Grid);
}

QWidget *LockerBankPage::buildButtons()
{
    auto *line = new QWidget(this);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each entry holds the address of a button member, because the button itself is made in the
    // loop and stored through it. closeRequested is a signal, so that click is simply passed on.
    const QList<std::tuple<QPushButton **, const char *, void (LockerBankPage::*)()>> buttons{
        {&btnCreate, "라카 생성", &LockerBankPage::btnCreateClick},
        {&btnInitialize, "초기화", &LockerBankPage::btnInitializeClick},
        {&btnClose, "닫기", &LockerBankPage::closeRequested},
        {&btnFirst, "보기", &LockerBankPage::btnFirstClick},
        {&btnPrior, "<<-- 보기", &LockerBankPage::btnPriorClick},
        {&btnNext, "보기-->>", &LockerBankPage::btnNextClick}};
    for (const auto &[button, caption, click] : buttons) {
        *button = new QPushButton(QString::fromUtf8(caption), line);
        (*button)->setAutoDefault(false);
        connect(*button, &QPushButton::clicked, this, click);
        layout->addWidget(*button);
    }
    layout->addStretch();
    return line;
}

void LockerBankPage::buildGrid()
{
    Grid = new QTableWidget(PageRows, PageColumns, this);
    Grid->setObjectName(m_bank == Bank::Men ? "ManGrid" : "WomanGrid");
    Grid->setAccessibleName(m_bank == Bank::Men ? "남성 라카 관리" : "여성 라카 관리");
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setDefaultSectionSize(CellWidth);
    Grid->verticalHeader()->setDefaultSectionSize(CellHeight);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setTabKeyNavigation(false); // Tab leaves the grid for the buttons
    // ShowLockers writes to the items without a null test, so each cell must have one from the
    // start.
    for (int row = 0; row < PageRows; ++row)
        for (int column = 0; column < PageColumns; ++column)
            Grid->setItem(row, column, new QTableWidgetItem);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &LockerBankPage::openLocker);
    // Row and column are -1 while no cell is current; Enter does nothing then.
    const auto openCurrent = [this] {
        if (Grid->currentRow() >= 0 && Grid->currentColumn() >= 0)
            openLocker(Grid->currentRow(), Grid->currentColumn());
    };
    // The button pointer is copied when the keys are installed, so a null one would stay null in
    // the handler even after the buttons were made.
    const auto pageWith = [](QPushButton *button) {
        return [button] {
            if (button->isEnabled())
                button->click();
        };
    };
    KeyboardFilter::installKeys(Grid, {{Qt::Key_Return, openCurrent},
                                       {Qt::Key_Enter, openCurrent},
                                       {Qt::Key_Escape, [this] { emit closeRequested(); }},
                                       {Qt::Key_PageUp, pageWith(btnPrior)},
                                       {Qt::Key_PageDown, pageWith(btnNext)}});
}

void LockerBankPage::enableButtons()
{
    // Creating is offered only for an empty table, since createLockers deletes whatever the table
    // holds. The other buttons need lockers to work on.
    const bool created = !m_lockers->isEmpty();
    btnCreate->setEnabled(!created);
    for (QPushButton *button : {btnInitialize, btnFirst, btnPrior, btnNext})
        button->setEnabled(created);
}

void LockerBankPage::activate()
{
    // Another desk may have changed the bank since it was last shown.
    m_lockers->refresh();
    enableButtons();
    ShowLockers(0);
    Grid->setCurrentCell(0, 0);
}

void LockerBankPage::ShowLockers(int page)
{
    m_page = page;
    // Read once, so that all cells of a page are judged by the same day.
    const QDate today = Clock::today();
    for (int row = 0; row < PageRows; ++row) {
        for (int column = 0; column < PageColumns; ++column) {
            // Numbers count from 1 and positions from 0, hence the -1: page 1, row 2, column 3 is
            // locker 270 + 20 + 3 + 1 = 294 at position 293. Number and position agree only as
            // long as the table has no gaps.
            const LockerCell cell = lockerCell(*m_lockers, lockerAt(page, row, column) - 1, today);
            QTableWidgetItem *item = Grid->item(row, column);
            item->setText(cell.text);
            // Overdue is tested first because an overdue locker is also taken. The empty brush
            // removes a colour left by the page shown before.
            item->setBackground(cell.overdue ? OverdueColour : cell.taken ? TakenColour : QBrush());
        }
    }
}

void LockerBankPage::btnCreateClick()
{
    if (QString error; !createLockers(m_lockers, &error))
        Msg::error(this, error);
    // Runs after a failure too, so that buttons and grid follow what the table holds now.
    enableButtons();
    ShowLockers(0);
    Grid->setFocus(); // the button just pressed is disabled now
}

void LockerBankPage::btnInitializeClick()
{
    if (Msg::question(this, m_rules.initializeQuestion)) {
        // The member table goes along because the members' locker numbers are cleared as well and
        // its rows must be read again.
        if (QString error; !initializeLockers(m_rules, m_lockers, Dm->DbGomast, &error))
            Msg::error(this, error);
        enableButtons();
    }
    // Answering no also leads back to page 0.
    ShowLockers(0);
}

void LockerBankPage::btnFirstClick()
{
    ShowLockers(0);
}

void LockerBankPage::btnPriorClick()
{
    ShowLockers(m_page > 0 ? m_page - 1 : m_page);
}

void LockerBankPage::btnNextClick()
{
    // A bank with too few lockers is filled up first, so that the next page has rows to show. An
    // error is reported but does not stop the paging. The pages run from 0 to 5 (1620 / 270 - 1),
    // and on the last one the same page is drawn again.
    if (QString error; !topUpLockers(m_lockers, &error))
        Msg::error(this, error);
    ShowLockers(m_page < LastPage ? m_page + 1 : m_page);
}

void LockerBankPage::openLocker(int row, int column)
{
    if (m_lockers->isEmpty()) {
        Msg::warning(this, m_rules.notCreated);
        return;
    }
    // Besides finding the locker, this makes it the current row, on which the dialog then works. A
    // number without a row ends here with no message.
    if (!m_lockers->locate("RacaNo", lockerAt(m_page, row, column)))
        return;
    const std::unique_ptr<LockerDialog> dialog = newDialog();
    if (m_lockers->value("Status").toBool()) {
        dialog->editRental();
    } else {
        const DataTable *members = Dm->DbGomast;
        // The member asked about is the current row of DbGomast, the same one startRental copies
        // into the locker.
        if (QString refusal; !mayTakeLocker(m_rules, *m_lockers, members->value("Gono"), &refusal)) {
            Msg::warning(this, refusal);
            return;
        }
        dialog->rentOut(members->text("StartDate"), members->text("EndDate"));
    }
    emit dialogClosed();
}

// The page is the dialog's parent, but the unique_ptr deletes the dialog first; Qt then takes it
// off the page's list of children, so it is not deleted twice.
std::unique_ptr<LockerDialog> LockerBankPage::newDialog()
{
    if (m_bank == Bank::Men)
        return std::make_unique<TFrmManRaca>(this);
    return std::make_unique<TFrmWomanRaca>(this);
}

} // namespace attendance
