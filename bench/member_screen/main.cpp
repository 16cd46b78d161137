// The member screen on a large club: opening it, and walking the member list
// with the Down key while the detail grids, boxes and photo follow.
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "members/ui/TFrmCustomer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>

using namespace app;
using namespace members;

// Drives the real screen with synthetic key events and no visible window. One timer covers opening
// the screen, then each Down key gets its own timing, so a single slow row shows up beside the
// median.
int main(int argc, char *argv[])
{
    // The platform plugin is chosen while QApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_member_screen APPDIR [ROWS]" << Qt::endl;
        return 1;
    }
    const int rows = args.size() > 1 ? args[1].toInt() : 1000;
    TDm dm;
    if (QString error; !openClub(args[0], dm, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    out << "members: " << dm.DbGomast->recordCount()
        << ", peak RSS after opening the tables: " << megabytes(peakKb()) << Qt::endl;

    QElapsedTimer timer;
    timer.start();
    TFrmCustomer screen;
    screen.show();
    // One pass over the event queue brings the layout and painting that show() left pending into
    // the opening time.
    QApplication::processEvents();
    const double openMs = timer.nsecsElapsed() / 1e6;
    out << "open the screen (counts, layout, first member): " << openMs << " ms" << Qt::endl;

    QList<double> steps;
    QElapsedTimer step;
    timer.restart();
    for (int i = 0; i < rows; ++i) {
        step.start();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        // sendEvent returns once the grid has handled the key. Work it only queued runs in the
        // processEvents call below, so both belong to the time of the row.
        QApplication::sendEvent(screen.DBGridCust, &down);
        QApplication::processEvents();
        steps << step.nsecsElapsed() / 1e6;
    }
    const double walkMs = timer.nsecsElapsed() / 1e6;
    const RunStats stats = statsOf(steps);
    // Sorted ascending so that last() below is the slowest step.
    std::sort(steps.begin(), steps.end());
    out << "walk " << rows << " rows: " << walkMs << " ms, median " << stats.median << " ms, worst "
        << steps.last() << " ms per row; now at row " << dm.DbGomast->recNo() + 1 << Qt::endl;
    out << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    screen.reject();
    return 0;
}
