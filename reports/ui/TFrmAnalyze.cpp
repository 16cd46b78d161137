/*
 * Turns one report's state into rows on a grid and keeps the two in step. Menu actions change
 * m_state, then rerun() reopens m_model from it and lays the saved column layout over the new
 * result. RunReport comes before RefreshReportView, because the layout needs the current fields
 * and the set of hidden columns. Showing the window does not run the report, so a caller runs it
 * first. The mailing actions leave the grid's model alone and open a second list on the shared
 * Dm->DmQuery. Closing goes through done(), which saves the layout while the model still has its
 * fields.
 */
#include "reports/ui/TFrmAnalyze.h"

#include "app/core/Amounts.h"
#include "app/core/Clock.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DialogParts.h"
#include "app/ui/GridExport.h"
#include "app/ui/GridPrint.h"
#include "app/ui/Msg.h"
#include "members/ui/TFrmGoInput.h"
#include "messaging/ui/TFrmEmail.h"
#include "messaging/ui/TFrmXroshot.h"
#include "reports/ui/ReportLayout.h"
#include "reports/ui/StatementModel.h"
#include "reports/ui/TFrmFillter.h"
#include "reports/ui/TFrmLabelPrint.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSqlField>
#include <QVBoxLayout>

using namespace app;

namespace reports {

TFrmAnalyze::TFrmAnalyze(QWidget *parent, const ReportState &state) : QDialog(parent), m_state(state)
{
    // The state is a copy, so clearing it leaves the caller's untouched. The first run is
    // therefore unsorted and unfiltered whatever the caller passed in.
    m_state.orderField.clear();
    m_state.orderDir.clear();
    m_state.conditions.clear();
    setWindowTitle("분석");
    resize(800, 600);
    m_model = new StatementModel(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildTopPanel());

    DBGrid = new DataGrid(this);
    DBGrid->setObjectName("DBGrid");
    DBGrid->setAccessibleName("보고서");
    // Cells rather than rows are selected because filtering, sorting and hiding take their column
    // from the current cell.
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid->setModel(m_model);
    DBGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid holds the focus and would see Ctrl+Enter and the menu keys first, so eventFilter
    // takes them before it does.
    DBGrid->installEventFilter(this);
    // A scroll area reports this position in viewport coordinates, hence the mapping through
    // viewport() and not through the grid. PopupMenu is read when the signal fires, so it may be
    // built further down.
    connect(DBGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenu->popup(DBGrid->viewport()->mapToGlobal(pos)); });
    layout->addWidget(DBGrid, 1);

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setAccessibleName("조건");
    ListBox2 = new QListWidget(this);
    ListBox2->setObjectName("ListBox2");
    ListBox2->setAccessibleName("정렬");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(ListBox1, 1);
    bottom->addWidget(ListBox2, 1);
    for (QListWidget *box : {ListBox1, ListBox2})
        box->setMaximumHeight(80);
    layout->addLayout(bottom);

    buildPopupMenu();
}

TFrmAnalyze::~TFrmAnalyze() = default;

// Builds the row without a parent; the constructor's addLayout takes ownership of it.
QHBoxLayout *TFrmAnalyze::buildTopPanel()
{
    auto *panel = new QHBoxLayout;
    // Takes the address of the member pointer, so one call both creates the label and stores it in
    // its public field.
    auto addValue = [this, panel](const QString &caption, QLabel **value, const char *name) {
        *value = new QLabel(this);
        (*value)->setObjectName(name);
        (*value)->setMinimumWidth(80);
        panel->addWidget(buddyLabel(caption, *value, this));
        panel->addWidget(*value);
    };
    addValue("기  간 :", &dspsdate, "dspsdate");
    addValue("~", &dspedate, "dspedate");
    panel->addSpacing(20);
    addValue("자료수:", &dspCnt, "dspCnt");
    panel->addStretch();
    btnMessage = new QPushButton("메세지", this);
    btnSave = new QPushButton("저장", this);
    btnPrint = new QPushButton("출력", this);
    btnQuit = new QPushButton("닫기", this);
    const QList<std::pair<QPushButton *, const char *>> buttons{
        {btnMessage, "btnMessage"}, {btnSave, "btnSave"}, {btnPrint, "btnPrint"}, {btnQuit, "btnQuit"}};
    for (const auto &[button, name] : buttons) {
        button->setObjectName(name);
        // Without this QDialog would let Enter press one of these buttons while the operator is
        // working in the grid.
        button->setAutoDefault(false);
        panel->addWidget(button);
    }
    connect(btnMessage, &QPushButton::clicked, this, &TFrmAnalyze::menuMessageClick);
    connect(btnSave, &QPushButton::clicked, this, &TFrmAnalyze::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TFrmAnalyze::btnPrintClick);
    // reject() ends in done(), so this button saves the column layout as well.
    connect(btnQuit, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Sorting and sending sit in submenus; their actions are still kept in members like the top-level
// ones. The sending action menuMessage shares its slot with btnMessage.
void TFrmAnalyze::buildPopupMenu()
{
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    auto add = [](QMenu *menu, const QString &caption, const char *name) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    menuFillter = add(PopupMenu, "조건지정", "menuFillter");
    menuDisFillter = add(PopupMenu, "조건 해제", "menuDisFillter");
    QMenu *sort = PopupMenu->addMenu("자료정렬");
    menuUpSort = add(sort, "오름차순", "menuUpSort");
    menuDownSort = add(sort, "내림차순", "menuDownSort");
    menuFieldHide = add(PopupMenu, "선택필드 숨기기", "menuFieldHide");
    menuFieldView = add(PopupMenu, "숨긴필드 보이기", "menuFieldView");
    QMenu *send = PopupMenu->addMenu("발송");
    menuMessage = add(send, "메세지 발송", "menuMessage");
    menuSendEmail = add(send, "이메일 발송", "menuSendEmail");
    menuPrnLabel = add(send, "우편라벨 인쇄", "menuPrnLabel");
    connect(menuFillter, &QAction::triggered, this, &TFrmAnalyze::menuFillterClick);
    connect(menuDisFillter, &QAction::triggered, this, &TFrmAnalyze::menuDisFillterClick);
    connect(menuUpSort, &QAction::triggered, this, &TFrmAnalyze::menuUpSortClick);
    connect(menuDownSort, &QAction::triggered, this, &TFrmAnalyze::menuDownSortClick);
    connect(menuFieldHide, &QAction::triggered, this, &TFrmAnalyze::menuFieldHideClick);
    connect(menuFieldView, &QAction::triggered, this, &TFrmAnalyze::menuFieldViewClick);
    connect(menuMessage, &QAction::triggered, this, &TFrmAnalyze::menuMessageClick);
    connect(menuSendEmail, &QAction::triggered, this, &TFrmAnalyze::menuSendEmailClick);
    connect(menuPrnLabel, &QAction::triggered, this, &TFrmAnalyze::menuPrnLabelClick);
}

bool TFrmAnalyze::isQueryOpen() const
{
    return m_model->isOpen();
}

// Runs in stages: prepare data where the report needs it, open the model, then dress the grid from
// the result's fields. It does not restore the saved layout, which RefreshReportView puts on top
// afterwards.
bool TFrmAnalyze::RunReport()
{
    QString error;
    bool ok = true;
    // This report's figures are built for the period before they are read, and again on every
    // rerun, a change of sort included. If building fails the model is not opened.
    if (m_state.code == DailyRevenueCode)
        ok = buildDailyRevenue(TDm::ConnectionName, m_state.startDate, m_state.endDate, &error);
    if (ok)
        ok = m_model->openReport(TDm::ConnectionName, m_state, Clock::today(), &error);
    // Column numbers belong to one result, so the old set goes before the outcome is known; a
    // failed run leaves none behind.
    m_noColumn.clear();
    if (!ok) {
        // When the preparation failed, the model may still hold the previous run's rows. Closing
        // it keeps them from passing for the new result.
        m_model->close();
        Msg::error(this, error);
        return false;
    }
    QHeaderView *header = DBGrid->horizontalHeader();
    // Switched off first and on again only when a column matches the sort field, so a marker from
    // an earlier run cannot linger.
    header->setSortIndicatorShown(false);
    const QList<ReportColumn> columns = reportColumns(m_state.code, m_model->record());
    for (int column = 0; column < columns.size(); ++column) {
        const ReportColumn &shown = columns[column];
        m_model->setHeaderData(column, Qt::Horizontal, shown.caption);
        if (shown.hidden)
            m_noColumn.insert(column);
        // Set for shown columns too, not just hidden ones, so each run starts from the report's
        // own choice before the saved layout is applied.
        DBGrid->setColumnHidden(column, shown.hidden);
        // Field names are compared without regard to case. Any direction other than "DESC" is
        // marked as ascending.
        if (!m_state.orderField.isEmpty() &&
            shown.field.compare(m_state.orderField, Qt::CaseInsensitive) == 0) {
            header->setSortIndicatorShown(true);
            header->setSortIndicator(column,
                                     m_state.orderDir == "DESC" ? Qt::DescendingOrder : Qt::AscendingOrder);
        }
    }
    return true;
}

void TFrmAnalyze::RefreshReportView()
{
    if (!isQueryOpen()) {
        dspCnt->setText("0"); // the grid is empty
        return;
    }
    restoreReportLayout(windowTitle(), DBGrid, m_model, m_noColumn);
    dspCnt->setText(formatAmount(m_model->rowCount()));
}

// Returns true for an opened list even when it has no rows, so the callers check the row count
// themselves. The list is built from m_state, not from the grid's rows, and stays open on return
// for the dialog that follows.
bool TFrmAnalyze::OpenMailingList()
{
    const ReportStatement statement = mailingStatement(m_state, Clock::today());
    if (statement.sql.isEmpty())
        return false;
    Dm->DmQuery->setSql(statement.sql);
    for (auto it = statement.bindings.cbegin(); it != statement.bindings.cend(); ++it)
        Dm->DmQuery->bindValue(it.key(), it.value());
    if (!Dm->DmQuery->open()) {
        Msg::error(this, Dm->DmQuery->lastError());
        return false;
    }
    return true;
}

// The result of RunReport is not needed here: after a failure the model is closed and
// RefreshReportView shows a count of 0.
void TFrmAnalyze::rerun()
{
    RunReport();
    RefreshReportView();
}

void TFrmAnalyze::FormActivate()
{
    // The whole screen even where no window manager maximises.
    if (QScreen *screen = this->screen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    dspsdate->setText(m_state.startDate);
    dspedate->setText(m_state.endDate);
    RefreshReportView();
}

void TFrmAnalyze::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once: a message box or a dialog of the viewer closing would otherwise
    // bring back columns the operator just hid.
    if (!m_activated) {
        m_activated = true;
        FormActivate();
        DBGrid->setFocus();
    }
}

// A current cell in a hidden column does not count, so callers get a column the operator can see.
// The fallback walks the header from left to right as displayed: if logical column 4 has been
// dragged to the front and is shown, the answer is 4, not 0. The result is a logical index, which
// fits the model and its record.
int TFrmAnalyze::selectedColumn() const
{
    const QModelIndex current = DBGrid->currentIndex();
    if (current.isValid() && !DBGrid->isColumnHidden(current.column()))
        return current.column();
    const QHeaderView *header = DBGrid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!DBGrid->isColumnHidden(column))
            return column;
    }
    return -1;
}

// Rebuilds the list from m_state, so it has to be called after each change to the conditions.
void TFrmAnalyze::showConditions()
{
    ListBox1->clear();
    for (int i = 0; i < m_state.conditions.count(); ++i) {
        const Condition &condition = m_state.conditions.at(i);
        ListBox1->addItem(condition.name + "  :  " + condition.filterLabel());
    }
}

void TFrmAnalyze::menuFillterClick()
{
    if (!isQueryOpen())
        return;
    const int column = selectedColumn();
    if (column < 0)
        return;
    const QString caption = m_model->headerData(column, Qt::Horizontal).toString();
    const QModelIndex current = DBGrid->currentIndex();
    // The row comes from the current cell but the column from selectedColumn, since the two differ
    // when the current cell's column is hidden. The edit role offers 1234567 where the grid shows
    // 1,234,567.
    const QString cellText =
        current.isValid() ? m_model->data(m_model->index(current.row(), column), Qt::EditRole).toString()
                          : QString();
    TFrmFillter dialog(this, caption, cellText);
    if (dialog.exec() == QDialog::Accepted) {
        // The field is looked up by the same column number as the caption. Its type selects the
        // kind of condition, so the typed texts are passed on as they are.
        const QSqlField field = m_model->record().field(column);
        putCondition(m_state.conditions, caption, field.name(), conditionKind(field.metaType().id()),
                     dialog.edtStart->text(), dialog.edtEnd->text());
    }
    // Reached after a cancelled dialog too: the conditions are then unchanged, but the report is
    // still read again.
    showConditions();
    rerun();
}

// Drops all conditions at once. The sort in m_state and its line in ListBox2 stay.
void TFrmAnalyze::menuDisFillterClick()
{
    m_state.conditions.clear();
    showConditions();
    rerun();
}

// There is one sort at a time: a new one replaces the field, the direction and the line in
// ListBox2. The column's caption and field name are taken before rerun(), which reopens the model
// they come from.
void TFrmAnalyze::sortBy(const QString &dir, const QString &boxText)
{
    const int column = selectedColumn();
    if (column < 0)
        return;
    ListBox2->clear();
    ListBox2->addItem(boxText + m_model->headerData(column, Qt::Horizontal).toString());
    m_state.orderField = m_model->record().fieldName(column);
    m_state.orderDir = dir;
    rerun();
}

void TFrmAnalyze::menuUpSortClick()
{
    sortBy("ASC", "오름차순 정렬 : ");
}

void TFrmAnalyze::menuDownSortClick()
{
    sortBy("DESC", "내림차순 정렬 : ");
}

void TFrmAnalyze::menuFieldHideClick()
{
    const QModelIndex current = DBGrid->currentIndex();
    if (!current.isValid())
        return;
    DBGrid->setColumnHidden(current.column(), true);
    // The cell moves to a column still shown.
    const int column = selectedColumn();
    // When the last shown column has just been hidden, selectedColumn gives -1 and the current
    // cell is left as it is.
    if (column >= 0)
        DBGrid->setCurrentIndex(m_model->index(current.row(), column));
}

// Brings back columns the operator or the saved layout hid, but not those in m_noColumn, which the
// report itself keeps from view.
void TFrmAnalyze::menuFieldViewClick()
{
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (!m_noColumn.contains(column))
            DBGrid->setColumnHidden(column, false);
}

void TFrmAnalyze::menuMessageClick()
{
    // The order matters: the row count belongs to this list only once OpenMailingList has
    // succeeded. An empty list ends here without a message.
    if (!OpenMailingList() || Dm->DmQuery->model()->rowCount() < 1)
        return;
    messaging::TFrmXroshot messages(this);
    messages.exec();
}

void TFrmAnalyze::menuSendEmailClick()
{
    if (!OpenMailingList() || Dm->DmQuery->model()->rowCount() < 1)
        return;
    messaging::TFrmEmail email(this);
    email.exec();
}

void TFrmAnalyze::menuPrnLabelClick()
{
    if (!OpenMailingList() || Dm->DmQuery->model()->rowCount() < 1)
        return;
    TFrmLabelPrint label(this);
    label.exec();
}

void TFrmAnalyze::btnSaveClick()
{
    if (isQueryOpen())
        exportGrid(this, DBGrid, {}); // the viewer's dialog starts without a name
}

QString TFrmAnalyze::printTitle() const
{
    if (m_state.startDate.isEmpty())
        return windowTitle();
    return windowTitle() + "[" + m_state.startDate + "~" + m_state.endDate + "]";
}

// Prints from the grid itself, so a closed model leaves nothing to preview.
void TFrmAnalyze::btnPrintClick()
{
    if (!isQueryOpen())
        return;
    QString error;
    if (!previewGrid(this, DBGrid, printTitle(), &error))
        Msg::error(this, error);
}

void TFrmAnalyze::editMemberOfRow()
{
    if (m_state.code != MemberListCode || !isQueryOpen())
        return;
    const QModelIndex current = DBGrid->currentIndex();
    if (!current.isValid())
        return;
    const int gonoColumn = m_model->fieldIndex("Gono");
    if (gonoColumn < 0)
        return;
    // Read before the rerun, as it is the only thing that identifies the member once the rows have
    // been replaced.
    const QVariant gono = m_model->data(m_model->index(current.row(), gonoColumn), Qt::EditRole);
    // The editor works on the current record of DbGomast, so it opens only if the member was found
    // there. The report is run again either way.
    if (Dm->DbGomast->locate("Gono", gono))
        members::TFrmGoInput::editCurrent(this);
    rerun();
    // Back on the member's row: where it was, or where the new result has it
    // (a server may list an edited row elsewhere).
    const auto gonoAt = [&](int row) { return m_model->data(m_model->index(row, gonoColumn), Qt::EditRole); };
    // Only the row and column numbers of the old index are used, because the index itself belongs
    // to the replaced result. With the cell on row 9 and 9 rows left, the start is row 8; with no
    // rows it is -1 and no cell is chosen.
    int row = std::min(current.row(), m_model->rowCount() - 1);
    // The search over all rows runs only when the member is not on the expected row, since it may
    // make the model read window after window. If the member is no longer in the result, the
    // clamped row stands.
    if (row >= 0 && gonoAt(row) != gono)
        for (int other = 0; other < m_model->rowCount(); ++other)
            if (gonoAt(other) == gono) {
                row = other;
                break;
            }
    if (row >= 0)
        DBGrid->setCurrentIndex(m_model->index(row, current.column()));
}

// Without a current cell, or when its rectangle is empty, the menu opens at the top left corner of
// the grid's viewport.
void TFrmAnalyze::showPopupMenu()
{
    const QModelIndex current = DBGrid->currentIndex();
    const QRect cell = current.isValid() ? DBGrid->visualRect(current) : QRect();
    PopupMenu->popup(DBGrid->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint(0, 0)));
}

bool TFrmAnalyze::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGrid && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad arrives with KeypadModifier set. Left in, it would make the
        // exact comparison with ControlModifier fail for that key.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::ControlModifier) {
            editMemberOfRow();
            // Returning true ends the event here, so the grid does not act on the same key as
            // well.
            return true;
        }
        if ((key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
            (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
            showPopupMenu();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The layout is stored under field names taken from the model, so saving comes before close().
// After a failed run the model is already closed and the layout in the file is left as it was.
void TFrmAnalyze::done(int result)
{
    if (isQueryOpen()) {
        saveReportLayout(windowTitle(), DBGrid, m_model, m_noColumn);
        m_model->close();
    }
    QDialog::done(result);
}

} // namespace reports
