// The owner's dashboard on a large club: each of its five figures read run by
// run, then the screen opened and painted once. With --picture FILE the
// painted screen is kept as a PNG picture.
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "reports/core/DashboardFigures.h"
#include "reports/ui/TFrmDashboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>

#include <functional>

using namespace app;
using namespace reports;

namespace {

// Nanoseconds divided down keep the fraction: 1,500,000 ns comes out as 1.5 ms, where a
// whole-millisecond clock would flatten the quick figures.
double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// A label and the query to time. The closures capture main's locals by reference, so a Figure must
// not outlive them; a false return leaves the reason in the string it was handed.
struct Figure
{
    QString name;
    std::function<bool(QString *error)> read;
};

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this must be set before
    // the next line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QStringList args = application.arguments().mid(1);
    int runs = 5;
    QString picture;
    // Takes out each option with its value, leaving only APPDIR. For "APPDIR --runs 3", i = 1
    // removes "3", then "--runs", and steps back so that whatever moved into the slot is looked at
    // next. An option without a value is never reached as a pair, so it stays and leads to the
    // usage text. A run count that is no number reads as 0 and is raised to 1.
    for (qsizetype i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--runs")
            runs = std::max(1, args.takeAt(i + 1).toInt());
        else if (args[i] == "--picture")
            picture = args.takeAt(i + 1);
        else
            continue;
        args.removeAt(i--);
    }
    if (args.size() != 1 || args[0].startsWith('-'))
        return fail("usage: bench_dashboard APPDIR [--runs N] [--picture FILE.png]");
    TDm dm;
    QString error;
    if (!openClub(args[0], dm, &error))
        return fail(error);
    installAppearance();

    const QSqlDatabase db = dm.Database;
    // Fetched once, so that runs on either side of midnight still ask for the same days.
    const QDate today = Clock::today();
    VisitHeat heat;
    QList<DailyRevenueRow> days;
    QList<EndingSpan> spans;
    QList<MonthJoins> months;
    QList<Debtor> debtors;
    const QList<Figure> figures{
        {"visits by weekday and hour (28 days)", [&](QString *e) { return visitHeat(db, today, &heat, e); }},
        {"takings per day of this month", [&](QString *e) { return monthTakings(db, today, &days, e); }},
        {"registrations ending in 30 days",
         [&](QString *e) { return endingRegistrations(db, today, &spans, e); }},
        {"new members and renewals (12 months)",
         [&](QString *e) { return joinsByMonth(db, today, &months, e); }},
        {"members owing the most", [&](QString *e) { return topDebtors(db, &debtors, e); }},
    };
    out() << QString("%1 %2 %3").arg("figure", -38).arg("best ms", 9).arg("median ms", 10) << Qt::endl;
    for (const Figure &figure : figures) {
        QList<double> times;
        // Only the read itself is inside the timer. The first run may find cold caches, which is
        // why best and median are shown rather than a mean.
        for (int run = 0; run < runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            if (!figure.read(&error))
                return fail(figure.name + ": " + error);
            times << msSince(timer);
        }
        const RunStats stats = statsOf(times);
        out() << QString("%1 %2 %3")
                     .arg(figure.name, -38)
                     .arg(stats.best, 9, 'f', 1)
                     .arg(stats.median, 10, 'f', 1)
              << Qt::endl;
    }

    // Started before the constructor, so whatever the screen does while it is built counts too;
    // grab() paints it into a pixmap without a window being shown.
    QElapsedTimer timer;
    timer.start();
    TFrmDashboard screen;
    screen.resize(1920, 1080);
    const QPixmap painted = screen.grab();
    out() << "screen opened and painted at 1920x1080: " << msSince(timer) << " ms, peak RSS "
          << megabytes(peakKb()) << Qt::endl;
    // Saved after the time is printed, so PNG encoding is not part of the figure.
    if (!picture.isEmpty() && !painted.save(picture))
        return fail("cannot write " + picture);
    return 0;
}
