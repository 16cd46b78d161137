// The report viewer on the largest report of a large club: every visit of
// report 401. Opens the viewer, goes to the last row, walks up from there and
// pages back, with the peak memory after each step. With --qsqlquerymodel it
// measures instead what a plain query model needs to reach the last row.
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "reports/core/ReportQuery.h"
#include "reports/ui/StatementModel.h"
#include "reports/ui/TFrmAnalyze.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

using namespace app;
using namespace reports;

namespace {

ReportState everyVisit()
{
    ReportState state;
    state.code = 401;
    state.startDate = "2000-01-01";
    state.endDate = "2099-12-31";
    return state;
}

void press(QWidget *grid, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(grid, &event);
    QApplication::processEvents();
}

double msSince(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

QList<double> timedPresses(QWidget *grid, int key, int times)
{
    QList<double> steps;
    QElapsedTimer step;
    for (int i = 0; i < times; ++i) {
        step.start();
        press(grid, key);
        steps << msSince(step);
    }
    return steps;
}

int viewer()
{
    QElapsedTimer timer;
    timer.start();
    TFrmAnalyze screen(nullptr, everyVisit());
    screen.setWindowTitle(reportTitle(everyVisit()));
    if (!screen.RunReport())
        return fail("report 401 did not run");
    screen.show();
    QApplication::processEvents();
    out() << "open the viewer on " << screen.model()->rowCount() << " visits: " << msSince(timer)
          << " ms, peak RSS " << megabytes(peakKb()) << Qt::endl;
    screen.DBGrid->setFocus();
    timer.restart();
    press(screen.DBGrid, Qt::Key_End, Qt::ControlModifier);
    out() << "go to the last row (" << screen.DBGrid->currentIndex().row() + 1 << "): " << msSince(timer)
          << " ms, peak RSS " << megabytes(peakKb()) << Qt::endl;
    printTimes("Up from the last row", timedPresses(screen.DBGrid, Qt::Key_Up, 3000), 24);
    printTimes("PageUp", timedPresses(screen.DBGrid, Qt::Key_PageUp, 300), 24);
    out() << "peak RSS after walking: " << megabytes(peakKb()) << Qt::endl;
    // Not closed through done(): the club's settings file keeps its layouts.
    return 0;
}

int plainQueryModel()
{
    const ReportStatement statement = reportStatement(everyVisit(), QDate::currentDate());
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(Dm->Database);
    query.prepare(statement.sql);
    for (auto it = statement.bindings.cbegin(); it != statement.bindings.cend(); ++it)
        query.bindValue(it.key(), it.value());
    if (!query.exec())
        return fail("report 401 did not run");
    QSqlQueryModel model;
    model.setQuery(std::move(query));
    QTableView grid;
    grid.setModel(&model);
    grid.show();
    QApplication::processEvents();
    out() << "open a plain query model: " << msSince(timer) << " ms, peak RSS " << megabytes(peakKb())
          << Qt::endl;
    timer.restart();
    // What scrolling to the bottom (or counting the rows) makes it do.
    while (model.canFetchMore())
        model.fetchMore();
    grid.scrollToBottom();
    QApplication::processEvents();
    out() << "reach the last row (" << model.rowCount() << "): " << msSince(timer) << " ms, peak RSS "
          << megabytes(peakKb()) << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool plain = args.removeAll("--qsqlquerymodel") > 0;
    if (args.size() != 1)
        return fail("usage: bench_report_grid [--qsqlquerymodel] APPDIR");
    TDm dm;
    if (QString error; !openClub(args[0], dm, &error))
        return fail(error);
    out() << "peak RSS with the tables open: " << megabytes(peakKb()) << Qt::endl;
    return plain ? plainQueryModel() : viewer();
}
