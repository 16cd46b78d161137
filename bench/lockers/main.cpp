// The men's locker bank on a large club: making it, showing a page as every
// activation of the member screen does, and renting out and releasing lockers
// to members at random. It replaces the club's men's lockers.
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "attendance/core/LockerBank.h"
#include "attendance/core/LockerPages.h"
#include "attendance/core/Lockers.h"
#include "attendance/ui/LockerBankPage.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>

using namespace app;
using namespace attendance;

namespace {
double msSince(const QElapsedTimer &timer)
{
    // Goes through nanoseconds to keep the fraction: 1,500,000 ns is 1.5 ms, where elapsed() would
    // give whole milliseconds only.
    return timer.nsecsElapsed() / 1e6;
}

QString line(const QString &what, const QList<double> &times)
{
    const RunStats stats = statsOf(times);
    return QString("%1: median %2 ms, best %3 ms").arg(what).arg(stats.median).arg(stats.best);
}
} // namespace

int main(int argc, char *argv[])
{
    // Has to be set before QApplication is constructed, which is when the platform is chosen. The
    // page is then drawn without a display, whatever the environment asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_lockers APPDIR [ROUNDS]" << Qt::endl;
        return 1;
    }
    const int rounds = args.size() > 1 ? args[1].toInt() : 200;
    TDm dm;
    QString error;
    if (!openClub(args[0], dm, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QList<QString> men;
    for (QSqlQuery q("SELECT Gono FROM Gomast WHERE Sex = '남' AND Gono IS NOT NULL", dm.Database); q.next();)
        men << q.value(0).toString();
    if (men.isEmpty()) {
        QTextStream(stderr) << "no male members" << Qt::endl;
        return 1;
    }
    // Clears the men's locker numbers before the bank is replaced, so that no member row still
    // names a locker of the old one.
    QSqlQuery(dm.Database).exec("UPDATE Gomast SET RacaNo = NULL WHERE Sex = '남'");
    out << "members: " << dm.DbGomast->recordCount() << ", of them men: " << men.size() << Qt::endl;

    QElapsedTimer timer;
    timer.start();
    if (!createLockers(dm.DbRaca, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    out << "create the bank of 1620 lockers: " << msSince(timer) << " ms" << Qt::endl;

    LockerBankPage page(LockerBankPage::Bank::Men);
    QList<double> shows;
    // Each activation is timed on its own, which gives the median and the best of 20 samples.
    for (int i = 0; i < 20; ++i) {
        timer.restart();
        page.activate();
        shows << msSince(timer);
    }
    out << line("activation (table re-read, page 0 drawn)", shows) << Qt::endl;

    // The seed is fixed, so runs on the same club draw the same members and lockers.
    QRandomGenerator random(7);
    QList<double> assigns;
    QList<double> releases;
    for (int i = 0; i < rounds; ++i) {
        const QString gono = men[random.bounded(int(men.size()))];
        // bounded() leaves out its upper end, so adding 1 gives 1 to LockerCount.
        const int number = random.bounded(LockerCount) + 1;
        // locate() also makes the found rows current, and the calls below work on those rows. A
        // round whose member or locker is not found, or whose locker has Status set, is skipped
        // without a sample.
        if (!dm.DbGomast->locate("Gono", gono) || !dm.DbRaca->locate("RacaNo", number) ||
            dm.DbRaca->value("Status").toBool())
            continue;
        // Started after the searches, so that only the checks and the rental itself are measured.
        timer.restart();
        // A refusal is no error here: the round is dropped and leaves no sample.
        if (!mayTakeLocker(menLockers(), *dm.DbRaca, gono, &error))
            continue;
        // assignLocker() runs only if startRental() succeeded, and either failure ends the
        // benchmark.
        if (!startRental(dm.DbRaca, *dm.DbGomast, &error) ||
            !assignLocker(menLockers(), dm.DbRaca, dm.DbGomast, "2024-03-01", "2024-03-31", Clock::now(),
                          &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        assigns << msSince(timer);
        // Released from another member's screen: the holder's row is not the one shown.
        dm.DbGomast->first();
        // Makes the rented locker the current row again, outside the timing, because
        // releaseLocker() is given the table and no locker number.
        dm.DbRaca->locate("RacaNo", number);
        timer.restart();
        // The locker row is put into edit mode first, and that is part of the measured time.
        if (!dm.DbRaca->edit() ||
            !releaseLocker(dm.DbRaca, dm.DbGomast, "2024-03-01", "2024-03-31", Clock::now(), &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        releases << msSince(timer);
    }
    // Shows the number of rounds that led to a rental, which can be smaller than the number asked
    // for.
    out << line(QString("assign (checks, locker, member, history; %1 rounds)").arg(assigns.size()), assigns)
        << Qt::endl;
    out << line("release of a holder not shown (member list re-read)", releases) << Qt::endl;
    out << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
