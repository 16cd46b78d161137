// The daily member status refresh over a large folder, timed run by run.
// Every run writes the statuses of today, which the application would write
// anyway, so the folder stays as good as it was. The folder's alias says the
// back end: its SQLite file, or a PostgreSQL database holding such a club.
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/DateTexts.h"
#include "app/core/SqlConnection.h"
#include "bench/startup/Console.h"
#include "bench/startup/RunStats.h"
#include "members/core/MemberStatus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTextStream>

using namespace app;
using namespace members;

namespace {
// The status refresh is run several times in this one process over a single connection, opened
// before any timing. Every run prints its time, and the best, the median and the cost per member
// follow. Runs after the first find the statuses the first one wrote. Peak memory is noted once
// after opening and once at the end, and a count by kind and status closes the output.
const QString Connection = QStringLiteral("Database");

// Members by kind and status, to show what a run produced.
QString statusCounts()
{
    // The false takes the connection as it is, without trying to open it.
    QSqlQuery q(QSqlDatabase::database(Connection, false));
    // Grouping is by the coalesced columns, so a missing value and an empty one are counted
    // together.
    if (!q.exec("SELECT coalesce(Gubun, ''), coalesce(Status, ''), count(*) FROM Gomast GROUP BY 1, 2"))
        return {};
    QStringList parts;
    while (q.next())
        parts << QString("%1/%2 %3")
                     .arg(q.value(0).toString(), q.value(1).toString())
                     .arg(q.value(2).toLongLong());
    return parts.join(", ");
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    // The option and its value are taken out wherever they stand, which has to leave exactly the
    // folder. A --runs without a value stays in the list and leads to the usage text, as does a
    // value that is no number, read as 0.
    const qsizetype at = args.indexOf("--runs");
    if (at >= 0 && at + 1 < args.size()) {
        runs = args[at + 1].toInt();
        args.remove(at, 2);
    }
    if (args.size() != 1 || args[0].startsWith('-') || runs < 1)
        return fail("usage: bench_status [--runs N] APPDIR   (APPDIR made by kinetrum_make_club, or an alias "
                    "to a server)");

    AppFolders::setAppDir(args[0]);
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    const QString dataDir = alias.place();
    // Checked before opening, because SQLite would create a missing file as an empty database.
    if (alias.backend == Backend::Sqlite && !QFileInfo::exists(SqlConnection::databaseFile(alias.path)))
        return fail("no data in " + args[0] + "; make it with kinetrum_make_club");
    QString error;
    if (!SqlConnection::open(Connection, alias, &error))
        return fail(error);
    QSqlQuery q(QSqlDatabase::database(Connection, false));
    // Also shows that the member table exists before anything is timed.
    if (!q.exec("SELECT count(*) FROM Gomast") || !q.next())
        return fail("no member table in " + dataDir);
    const qint64 members = q.value(0).toLongLong();
    // Ends the read, so no open result stays on the connection during the refresh.
    q.finish();
    // The peak does not fall, so the final figure minus this one is what came on top after
    // opening.
    const long openedKb = peakKb();
    out() << QString("%1 members in %2, today %3").arg(members).arg(dataDir, DateText(Clock::today()))
          << Qt::endl;

    QList<double> times;
    for (int i = 1; i <= runs; ++i) {
        // Starts again at 0 for every run and counts how often the refresh reports progress.
        int progressCalls = 0;
        QElapsedTimer timer;
        timer.start();
        if (!refreshMemberStatus(
                Connection, Clock::today(), [&](int, int) { ++progressCalls; }, &error))
            return fail(error);
        times << timer.nsecsElapsed() / 1e6;
        out() << QString("  run %1: %2 ms (%3 progress steps)")
                     .arg(i)
                     .arg(times.last(), 0, 'f', 1)
                     .arg(progressCalls)
              << Qt::endl;
    }
    const RunStats stats = statsOf(times);
    // Milliseconds times 1000 over members: a median of 250 ms for 100,000 members is 2.50 µs. An
    // empty table gives 0 instead of a division by zero.
    out() << QString("refresh: best %1 ms, median %2 ms, %3 µs per member")
                 .arg(stats.best, 0, 'f', 1)
                 .arg(stats.median, 0, 'f', 1)
                 .arg(members ? stats.median * 1000 / members : 0, 0, 'f', 2)
          << Qt::endl;
    out() << "peak RSS: " << megabytes(peakKb()) << " (" << megabytes(openedKb) << " after opening)"
          << Qt::endl;
    out() << "statuses: " << statusCounts() << Qt::endl;
    SqlConnection::close(Connection);
    return 0;
}
