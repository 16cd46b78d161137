// Makes a large, realistic club in an application folder, for the benchmarks.
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/TableSetup.h"
#include "bench/generator/Catalogue.h"
#include "bench/generator/MemberHistory.h"
#include "bench/generator/Members.h"
#include "bench/startup/Console.h"
#include "bench/startup/DataSize.h"
#include "members/core/MemberStatus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <functional>

using namespace app;
using namespace members;

namespace {
const QString Connection = QStringLiteral("kinetrum-make-club");

// Gives -1 when the query fails, so that a failure cannot pass for an empty table. The table name
// goes into the SQL as it is, so hand in only fixed names.
qint64 rowCount(const QString &table)
{
    // The false asks for the connection as it stands, without trying to open it.
    QSqlQuery q(QSqlDatabase::database(Connection, false));
    return q.exec(QString("SELECT count(*) FROM %1").arg(table)) && q.next() ? q.value(0).toLongLong() : -1;
}

// Runs one step, printing its time; the reason when it failed.
QString step(const QString &what, const std::function<QString()> &work)
{
    QElapsedTimer timer;
    timer.start();
    const QString error = work();
    // Printed before the result is looked at, so a failed step shows its time too.
    out() << QString("  %1 %2 s").arg(what, -38).arg(timer.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return error;
}

// Combines its verdict into *ok, which the caller must start as true; one bad count then stays
// visible after later good ones. Text such as 12x yields 0, so the value means something only
// while *ok holds.
int countOption(const QCommandLineParser &parser, const QString &name, bool *ok)
{
    bool valid = false;
    const int value = parser.value(name).toInt(&valid);
    *ok = *ok && valid && value >= 0;
    return value;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        "Fills an application folder with a large club, always the same for a given day.");
    parser.addHelpOption();
    parser.addPositionalArgument("APPDIR", "application folder; its data must be empty or missing");
    parser.addOption({"members", "members", "N", "100000"});
    parser.addOption({"registrations", "program registrations of period members", "N", "300000"});
    parser.addOption({"visits", "visits", "N", "3000000"});
    parser.addOption({"ledger", "goods ledger rows (sales and payments)", "N", "1000000"});
    parser.process(app);
    // showHelp() ends the process, so the code below can rely on there being exactly one folder.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    bool ok = true;
    const int members = countOption(parser, "members", &ok);
    const int registrations = countOption(parser, "registrations", &ok);
    const int visits = countOption(parser, "visits", &ok);
    const int ledger = countOption(parser, "ledger", &ok);
    if (!ok)
        return fail("counts must be whole numbers, 0 or more");

    QElapsedTimer total;
    total.start();
    // Has to come before the tables are made and the alias is read, since those calls are given no
    // folder themselves.
    AppFolders::setAppDir(parser.positionalArguments().constFirst());
    out() << "Application folder " << AppFolders::appDir() << Qt::endl;
    // The upgrade runs only when creating gave no error, and the first reason is the one reported.
    QString error = step("tables (CreateTables, UpgradeTables)", [&] {
        const QString e = CreateTables();
        return e.isEmpty() ? UpgradeTables() : e;
    });
    if (!error.isEmpty())
        return fail(error);

    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    if (!SqlConnection::open(Connection, alias, &error))
        return fail(error);
    // Anything but 0 stops here, including the -1 of a count that failed.
    if (rowCount("Gomast") != 0)
        return fail("the folder already holds members; give an empty or new folder");
    // Only this connection, only while generating: a crash here just means generating again.
    if (alias.backend == Backend::Sqlite) {
        QSqlQuery pragmas(QSqlDatabase::database(Connection, false));
        pragmas.exec("PRAGMA synchronous=OFF");
        // A negative size is in KiB, so this allows a page cache of 256 MB.
        pragmas.exec("PRAGMA cache_size=-262144");
    }

    // Read once and shared, so a run that passes midnight still uses a single day throughout.
    const QDate today = Clock::today();
    QList<MemberRef> memberList;
    // The order matters: the members step fills memberList, the next three read it, and the totals
    // need the rows those have written. The lambdas capture by reference and run only in the loop
    // below, by which time the list is filled.
    const QList<std::pair<QString, std::function<QString()>>> steps = {
        {"catalogue", [&] { return Catalogue::write(Connection); }},
        {"members", [&] { return writeMembers(Connection, members, today, &memberList); }},
        {"registrations", [&] { return writeRegistrations(Connection, memberList, registrations, today); }},
        {"visits", [&] { return writeVisits(Connection, memberList, visits, today); }},
        {"goods ledger", [&] { return writeLedger(Connection, memberList, ledger, today); }},
        {"member totals", [&] { return summariseMembers(Connection); }},
        {"member status",
         [&] {
             // Only the error text decides whether this step succeeded; the return value is not
             // used.
             QString e;
             refreshMemberStatus(Connection, today, {}, &e);
             return e;
         }},
    };
    // Stops at the first failure. Nothing here undoes what earlier steps wrote, so a folder that
    // already got members is refused by the check above on the next run.
    for (const auto &[what, work] : steps) {
        error = step(what, work);
        if (!error.isEmpty())
            return fail(error);
    }

    out() << "Rows:" << Qt::endl;
    // A count of -1 in this list means that the table could not be read.
    for (const QString &table :
         QStringList{"Gomast", "Registry", "Visit", "Inout", "Program", "SangMast", "DamDang"})
        out() << QString("  %1 %2").arg(table, -10).arg(rowCount(table), 10) << Qt::endl;
    // A server's statistics and visibility map, as its autovacuum would leave them after the load.
    if (alias.backend == Backend::Postgres) {
        // PostgreSQL refuses VACUUM inside a transaction block, so this must stay a statement of
        // its own with no transaction open on the connection.
        error = step("vacuum and statistics", [&] {
            QSqlQuery q(QSqlDatabase::database(Connection, false));
            return q.exec("VACUUM ANALYZE") ? QString() : q.lastError().text();
        });
        if (!error.isEmpty())
            return fail(error);
    }
    SqlConnection::close(Connection);
    out() << "Database " << dataSizeLine(alias) << Qt::endl;
    out() << QString("Done in %1 s").arg(total.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}
