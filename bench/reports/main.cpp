// Every report of the menu over one period of a large club: what the viewer
// waits for (its grid's model opened and a screenful of rows shown), the
// runner writing the whole report to a CSV file, and the sqlite3 shell writing
// the same statement as CSV.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "bench/startup/Console.h"
#include "reports/core/DailyRevenue.h"
#include "reports/core/ReportQuery.h"
#include "reports/ui/StatementModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

using namespace app;
using namespace reports;

namespace {

// For every report in the catalogue the same period is timed three ways: the viewer's model in
// this process, the runner as a separate program, and the sqlite3 shell where there is one. main
// fills one ReportState per report and derives the runner's arguments and the shell's statement
// from the same values, so the three times are comparable. The tables have to be made or upgraded
// before the connection is opened, and the program code is read after that. The first failure ends
// the whole run.
const QString Connection = TDm::ConnectionName;
// The most rows read per report to stand for a screenful.
constexpr int ScreenRows = 40;

// Times are in milliseconds.
struct Timing
{
    qint64 rows = 0;
    double viewer = 0;
    double runner = 0;
    // Stays at -1 when no shell is run; main then prints -1 and a ratio of 0.00.
    double shell = -1;
};

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The statement with its values written in, as one would type it into the shell.
QString substituted(const ReportStatement &st)
{
    QString sql = st.sql;
    // Placeholders are replaced as plain text, one after another, so no name may be the beginning
    // of another. A text value of 2024-01-01 becomes '2024-01-01', O'Brien becomes 'O''Brien', and
    // a number goes in without quotes.
    for (auto it = st.bindings.cbegin(); it != st.bindings.cend(); ++it) {
        const QVariant &v = it.value();
        const bool number = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double;
        sql.replace(it.key(), number ? v.toString() : "'" + v.toString().replace('\'', "''") + "'");
    }
    return sql;
}

// Fills in rows and viewer on success; on failure the timing is left as it was and the reason is
// in error.
bool viewerOpen(const ReportState &state, Timing *timing, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    // This report's data is built for the period before the model opens. The timer is already
    // running, so the build counts as part of the viewer's wait.
    if (state.code == DailyRevenueCode &&
        !buildDailyRevenue(Connection, state.startDate, state.endDate, error))
        return false;
    StatementModel model;
    if (!model.openReport(Connection, state, QDate::currentDate(), error))
        return false;
    // The values are dropped; asking for them makes the model produce them as a grid would. A
    // report of 12 rows has 12 read, not 40.
    for (int row = 0; row < std::min(ScreenRows, model.rowCount()); ++row)
        for (int column = 0; column < model.columnCount(); ++column)
            model.index(row, column).data();
    timing->rows = model.rowCount();
    timing->viewer = msSince(timer);
    return true;
}

// Wall time from before the start of the program to its end, so its start-up is included. A
// program that cannot start, runs out of time or exits with another code than 0 gives -1.
double runProcess(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    // Output goes straight to the null device, so this process spends no time collecting rows.
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // The limit is ten minutes, in milliseconds.
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        *error = program + ": " + process.readAllStandardError();
        return -1;
    }
    return msSince(timer);
}

// Without an ORDER BY the database chooses the row, but main asks once and gives the same code to
// all three ways. A failed query or no code gives an empty text.
QString firstProgram()
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    return q.exec("SELECT ProgramCode FROM Registry WHERE ProgramCode IS NOT NULL LIMIT 1") && q.next()
               ? q.value(0).toString()
               : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0].startsWith('-'))
        return fail("usage: bench_reports APPDIR [FROM TO]   (default: the year up to today)");
    const QDate today = QDate::currentDate();
    // The extra day makes a full year with both ends counted: on 2024-06-15 the period is
    // 2023-06-16 to 2024-06-15. A FROM given alone still runs up to today.
    const QString from = args.value(1, today.addYears(-1).addDays(1).toString("yyyy-MM-dd"));
    const QString to = args.value(2, today.toString("yyyy-MM-dd"));
    AppFolders::setAppDir(args[0]);
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    // The indexes the reports use arrive with the application's start.
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    // The connection is opened only if the tables pass left no error; either failure is reported
    // through the same text.
    if (!error.isEmpty() || !SqlConnection::open(Connection, alias, &error))
        return fail(error);
    // An empty path, for another back end or a missing program, switches the shell's column off
    // for the whole run.
    const QString shell =
        alias.backend == Backend::Sqlite ? QStandardPaths::findExecutable("sqlite3") : QString();
    const QString file = SqlConnection::databaseFile(alias.path);
    QTemporaryDir scratch;
    out() << "period " << from << " ~ " << to << ", " << (shell.isEmpty() ? "no sqlite3 shell" : shell)
          << Qt::endl
          << QString("%1 %2 %3 %4 %5 %6")
                 .arg("code", -5)
                 .arg("rows", 9)
                 .arg("viewer ms", 10)
                 .arg("runner ms", 10)
                 .arg("sqlite3 ms", 11)
                 .arg("runner/sqlite3", 15)
          << Qt::endl;
    const QString program = firstProgram();
    for (const ReportDef &def : reportCatalogue()) {
        ReportState state;
        state.code = def.code;
        QStringList runnerArgs{QString::number(def.code), "--app-dir", args[0], "-o",
                               scratch.filePath("report.csv")};
        // A report without a dialog gets no period, neither in its state nor on the runner's
        // command line.
        if (def.dialog != ReportDialog::None) {
            state.startDate = from;
            state.endDate = to;
            runnerArgs << "--from" << from << "--to" << to;
        }
        if (def.dialog == ReportDialog::ProgramAndPeriod) {
            state.programCode = program;
            runnerArgs << "--program" << program;
        }
        Timing timing;
        if (!viewerOpen(state, &timing, &error))
            return fail(QString::number(def.code) + ": " + error);
        timing.runner = runProcess(KINETRUM_REPORT, runnerArgs, &error);
        if (timing.runner < 0)
            return fail(error);
        if (!shell.isEmpty()) {
            QStringList statements;
            // This report is made of several statements, which go to one shell process joined by
            // semicolons, so its start-up is counted once.
            if (def.code == DailyRevenueCode)
                for (const QString &sql : dailyRevenueStatements())
                    statements << substituted({sql, {{":sDate", from}, {":eDate", to}}, {}});
            else
                statements << substituted(reportStatement(state, QDate::currentDate()));
            timing.shell = runProcess(shell, {"-csv", "-header", file, statements.join(";\n")}, &error);
            if (timing.shell < 0)
                return fail(error);
        }
        // The last column is runner over shell: 300 ms against 200 ms prints 1.50.
        out() << QString("%1 %2 %3 %4 %5 %6")
                     .arg(def.code, -5)
                     .arg(timing.rows, 9)
                     .arg(timing.viewer, 10, 'f', 0)
                     .arg(timing.runner, 10, 'f', 0)
                     .arg(timing.shell, 11, 'f', 0)
                     .arg(timing.shell > 0 ? timing.runner / timing.shell : 0.0, 15, 'f', 2)
              << Qt::endl;
    }
    return 0;
}
