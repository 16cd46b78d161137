/*
 * Builds a maximised dialog of five charts and fills them through the application's named database
 * connection. The constructor lays out the month box and the panels, then showFigures reads the
 * five sets of figures and hands each panel its chart. A later change of month goes to
 * cboMonthChange, which reads and redraws the takings alone, because the other four reads take no
 * month from the box. Both readers put up a wait cursor and report a failure only after lifting
 * it.
 */
#include "reports/ui/TFrmDashboard.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "reports/core/DashboardFigures.h"
#include "reports/ui/ChartPanel.h"
#include "reports/ui/DashboardCharts.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSqlDatabase>
#include <QVBoxLayout>

using namespace app;

namespace reports {

namespace {

// How far back the takings chart can go.
constexpr int MonthsOffered = 36;

// Looked up by name at each use, so the dialog stores no handle; Qt opens the connection here if
// it is closed.
QSqlDatabase database()
{
    return QSqlDatabase::database(TDm::ConnectionName);
}

} // namespace

TFrmDashboard::TFrmDashboard(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("경영 현황");
    cboMonth = new QComboBox(this);
    // Day 1 keeps addMonths from clipping the end of a long month. Opened in March 2024, the list
    // runs from 2024-03 down to 2021-04, and each item carries its first day as data for the
    // readers.
    const QDate thisMonth(Clock::today().year(), Clock::today().month(), 1);
    for (int back = 0; back < MonthsOffered; ++back) {
        const QDate month = thisMonth.addMonths(-back);
        cboMonth->addItem(month.toString("yyyy-MM"), month);
    }
    auto *monthLabel = new QLabel("매출 월(&M)", this);
    monthLabel->setBuddy(cboMonth);
    cboMonth->setAccessibleName("매출 월");
    btnClose = new QPushButton("닫기", this);
    btnClose->setAutoDefault(false);

    visitsPanel = new ChartPanel("요일·시간대별 방문", "방문시간대", this);
    takingsPanel = new ChartPanel("일별 매출", "일별매출", this);
    endingPanel = new ChartPanel("만료 예정 등록", "만료예정", this);
    joinsPanel = new ChartPanel("월별 신규·재등록", "신규재등록", this);
    debtorsPanel = new ChartPanel("미수금 상위 회원", "미수회원", this);

    auto *top = new QHBoxLayout;
    top->addWidget(monthLabel);
    top->addWidget(cboMonth);
    top->addStretch();
    top->addWidget(btnClose);
    auto *charts = new QGridLayout;
    charts->addWidget(visitsPanel, 0, 0);
    // Spans columns 1 and 2, so two charts fill the upper row over the three below.
    charts->addWidget(takingsPanel, 0, 1, 1, 2);
    charts->addWidget(endingPanel, 1, 0);
    charts->addWidget(joinsPanel, 1, 1);
    charts->addWidget(debtorsPanel, 1, 2);
    for (int column = 0; column < 3; ++column)
        charts->setColumnStretch(column, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(charts, 1);

    // The month first: it is what the owner changes most.
    QWidget *previous = cboMonth;
    for (ChartPanel *panel : {takingsPanel, visitsPanel, endingPanel, joinsPanel, debtorsPanel}) {
        setTabOrder(previous, panel->btnPrint);
        setTabOrder(panel->btnPrint, panel->btnSave);
        previous = panel->btnSave;
    }
    setTabOrder(previous, btnClose);

    // Connected only after the box is filled: the first addItem changes the current index and
    // would otherwise start a read before the panels exist.
    connect(cboMonth, &QComboBox::currentIndexChanged, this, &TFrmDashboard::cboMonthChange);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    setGeometry(screen()->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    showFigures();
    cboMonth->setFocus();
}

void TFrmDashboard::showFigures()
{
    const QDate today = Clock::today();
    const QSqlDatabase db = database();
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VisitHeat heat;
    QList<DailyRevenueRow> days;
    QList<EndingSpan> spans;
    QList<MonthJoins> months;
    QList<Debtor> debtors;
    const QDate month = cboMonth->currentData().toDate();
    // The chain stops at the first failed read, so error keeps that read's reason and the later
    // containers stay empty. Their charts are still set below, from whatever was read.
    const bool read = visitHeat(db, today, &heat, &error) && monthTakings(db, month, &days, &error) &&
                      endingRegistrations(db, today, &spans, &error) &&
                      joinsByMonth(db, today, &months, &error) && topDebtors(db, &debtors, &error);
    visitsPanel->setChart(visitHeatChart(heat));
    takingsPanel->setChart(takingsChart(month, days));
    endingPanel->setChart(endingChart(spans));
    joinsPanel->setChart(joinsChart(months));
    debtorsPanel->setChart(debtorsChart(debtors));
    // Lifted before the message box, which would otherwise wait for an answer under the busy
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!read)
        Msg::error(this, error);
}

void TFrmDashboard::cboMonthChange(int index)
{
    const QDate month = cboMonth->itemData(index).toDate();
    QList<DailyRevenueRow> days;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = monthTakings(database(), month, &days, &error);
    takingsPanel->setChart(takingsChart(month, days));
    QApplication::restoreOverrideCursor();
    if (!read)
        Msg::error(this, error);
}

} // namespace reports
