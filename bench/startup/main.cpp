// Start-up cost up to the login dialog: the tables pass and the data module,
// each run in a fresh process so its peak memory is its own.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "bench/startup/Console.h"
#include "bench/startup/DataSize.h"
#include "bench/startup/RunStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

using namespace app;

namespace {
// A start is measured by forking a child for every run. The child builds its own application
// object, does the work and sends its Timing back through a pipe as raw bytes, while the parent
// takes the peak memory from wait4. report repeats such runs and prints one row of figures; main
// chooses the work: nothing but the driver, a first start on an empty folder, or a start on the
// given folder. The parent makes no application object itself, and the connections it needs are
// closed before it forks.
struct Timing
{
    double tables = 0;     // ms: CreateTables + UpgradeTables
    double dataModule = 0; // ms: TDm + DataModuleCreate
};

struct Run
{
    Timing timing;
    // In kilobytes, for this one child.
    long peakKb = 0;
};

// The steps of a start, in the child; nothing is timed before the application object exists.
std::optional<Timing> startOn(const QString &appDir)
{
    AppFolders::setAppDir(appDir);
    QElapsedTimer timer;
    timer.start();
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    Timing timing;
    timing.tables = timer.nsecsElapsed() / 1e6;
    if (error.isEmpty()) {
        // Restarted so that the two parts do not overlap; making the TDm belongs to the second
        // one.
        timer.restart();
        TDm dm;
        Dm = &dm;
        const bool opened = dm.DataModuleCreate(&error);
        timing.dataModule = timer.nsecsElapsed() / 1e6;
        // The time is already taken, so closing the data module is not in it. The pointer is
        // cleared while dm still exists.
        Dm = nullptr;
        if (opened)
            return timing;
    }
    QTextStream(stderr) << "bench_startup: " << error << Qt::endl;
    return std::nullopt;
}

// Runs work in a child process with its own application object; its timing and peak memory.
std::optional<Run> inChild(const std::function<std::optional<Timing>()> &work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    // Text still waiting in the buffer would otherwise be copied into the child along with the
    // rest of its memory.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(channel[0]);
        int argc = 1;
        char name[] = "bench_startup";
        char *argv[] = {name, nullptr};
        // Declared outside the block so that it survives the application object, which is gone
        // before the result is sent.
        std::optional<Timing> timing;
        {
            QCoreApplication app(argc, argv);
            timing = work();
        }
        // The bytes are copied as they lie in memory. That works because Timing holds plain
        // numbers and both ends are the same program; a member such as a QString would break it.
        const bool sent = timing && write(channel[1], &*timing, sizeof(Timing)) == sizeof(Timing);
        // Ends the child at once. Returning instead would run the parent's code on a copied stack,
        // where the destructor of EmptyFolder would drop the database and delete the folder in
        // use.
        _exit(sent ? 0 : 1);
    }
    // With the parent's writing end closed, the read below ends when a child exits without
    // sending; otherwise it would wait forever.
    close(channel[1]);
    Run run;
    const bool got = read(channel[0], &run.timing, sizeof(Timing)) == sizeof(Timing);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child, not the largest of all children so far. A run counts
    // only with a complete Timing and exit code 0.
    if (wait4(pid, &status, 0, &usage) != pid || !got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    run.peakKb = usage.ru_maxrss;
    return run;
}

// A first start on a server needs a new, empty database there: made on the
// given folder's server before the run and dropped after it.
class EmptyFolder
{
public:
    // Without a server the temporary folder is all that is needed and m_ready stays true. The
    // alias is a copy, so the changes below do not reach the caller's.
    explicit EmptyFolder(const std::optional<DatabaseAlias> &server) : m_server(server)
    {
        if (!m_server)
            return;
        // Counts across objects, so every run gets a database name of its own: the third one in
        // process 4321 ends in _4321_3.
        static int made = 0;
        m_server->database = QString("kinetrum_bench_first_%1_%2").arg(getpid()).arg(++made);
        m_server->path = m_dir.path() + "/Data";
        // PostgreSQL accepts an encoding and locale that differ from the template's only with
        // template0.
        m_ready = administer(QString("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' "
                                     "LC_CTYPE 'C'")
                                 .arg(m_server->database));
        // The new folder's alias file sends the start in the child to the new database. It is not
        // written if the database could not be made, and a port that is not set is left blank.
        QFile aliases(m_dir.filePath("Aliases.ini"));
        m_ready = m_ready && aliases.open(QIODevice::WriteOnly) &&
                  aliases.write(
                      QString("[Quorvel2]\nDRIVER=QPSQL\nPATH=%1\nHOST=%2\nPORT=%3\nDATABASE=%4\nUSER=%5\n")
                          .arg(m_server->path, m_server->host)
                          .arg(m_server->port > 0 ? QString::number(m_server->port) : QString())
                          .arg(m_server->database, m_server->user)
                          .toUtf8()) > 0;
    }
    // Also runs after a failed creation, hence IF EXISTS. FORCE ends connections that are still
    // open and would block the drop.
    ~EmptyFolder()
    {
        if (m_server)
            administer("DROP DATABASE IF EXISTS " + m_server->database + " WITH (FORCE)");
    }
    bool isReady() const { return m_dir.isValid() && m_ready; }
    QString path() const { return m_dir.path(); }

private:
    // A statement on the server's maintenance database, on a connection closed at once: the children
    // forked later must not share it.
    bool administer(const QString &sql) const
    {
        const QString connection = QStringLiteral("bench-startup-admin");
        bool done = false;
        {
            // The block lets db and its query go before removeDatabase, which requires that
            // nothing uses the connection any more.
            QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connection);
            db.setHostName(m_server->host);
            // With -1 the driver uses its default port.
            db.setPort(m_server->port > 0 ? m_server->port : -1);
            db.setUserName(m_server->user);
            db.setDatabaseName("postgres");
            done = db.open() && QSqlQuery(db).exec(sql);
            if (!done)
                QTextStream(stderr) << "bench_startup: " << sql << ": " << db.lastError().text() << Qt::endl;
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        return done;
    }

    QTemporaryDir m_dir;
    std::optional<DatabaseAlias> m_server;
    bool m_ready = true;
};

// One failed run gives up the row without printing it. Peak memory is the largest of all runs. The
// medians are taken column by column and need not add up: parts of 10+5, 8+9 and 20+1 ms give a
// total of 17, but 10 and 5 for the parts.
bool report(const QString &what, int runs, bool timed, const std::function<std::optional<Run>()> &once)
{
    QList<double> totals, tables, modules;
    long peakKb = 0;
    for (int i = 0; i < runs; ++i) {
        const std::optional<Run> run = once();
        if (!run)
            return false;
        totals << run->timing.tables + run->timing.dataModule;
        tables << run->timing.tables;
        modules << run->timing.dataModule;
        peakKb = std::max(peakKb, run->peakKb);
    }
    const RunStats total = statsOf(totals);
    // The baseline's times are plain zeros, so a dash is shown instead.
    const auto ms = [&](double value) {
        return timed ? QString("%1 ms").arg(value, 0, 'f', 1) : QString("-");
    };
    out() << QString("%1 %2 %3 %4 %5 %6")
                 .arg(what, -28)
                 .arg(ms(total.best), 11)
                 .arg(ms(total.median), 11)
                 .arg(ms(statsOf(tables).median), 11)
                 .arg(ms(statsOf(modules).median), 11)
                 .arg(megabytes(peakKb), 11)
          << Qt::endl;
    return true;
}

int usage()
{
    QTextStream(stderr)
        << "usage: bench_startup [--runs N] [APPDIR]\n"
           "  Times a first start on a new folder and, with APPDIR (made by kinetrum_make_club),\n"
           "  a start on that folder up to the login dialog.\n";
    return 2;
}
} // namespace

int main(int argc, char *argv[])
{
    int runs = 7;
    QString largeDir;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // A last --runs without a number falls through to the usage text, and so does a second
        // folder. A value that is no number becomes 0 and is caught below.
        if (arg == "--runs" && i + 1 < argc)
            runs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (!arg.startsWith('-') && largeDir.isEmpty())
            largeDir = arg;
        else
            return usage();
    }
    if (runs < 1)
        return usage();
    // The given folder's server, when it has one: the first starts are timed there too.
    std::optional<DatabaseAlias> server;
    if (!largeDir.isEmpty()) {
        AppFolders::setAppDir(largeDir);
        const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
        const QString size = dataSizeLine(alias);
        if (size.isEmpty()) {
            QTextStream(stderr) << "bench_startup: no data in " << largeDir
                                << "; make it with kinetrum_make_club\n";
            return 1;
        }
        if (alias.backend == Backend::Postgres)
            server = alias;
        largeDir = AppFolders::appDir();
        out() << "Given folder's data " << size << Qt::endl;
    }

    out() << QString(
                 "%1 runs of each, each in a fresh process; times are the whole start, then its two parts "
                 "(medians)")
                 .arg(runs)
          << Qt::endl;
    out() << QString("%1 %2 %3 %4 %5 %6")
                 .arg("", -28)
                 .arg("best", 11)
                 .arg("median", 11)
                 .arg("tables", 11)
                 .arg("data module", 11)
                 .arg("peak RSS", 11)
          << Qt::endl;

    // What the process holds before any data: Qt and the database driver.
    const QString driver = server ? "QPSQL" : "QSQLITE";
    // The rows are chained: the first one that fails keeps the later ones from running and makes
    // the exit code 1.
    const bool ok =
        report("process only (baseline)", 1, false,
               [&] {
                   return inChild([&] {
                       // Loads the driver without opening a database, so its memory is part of the
                       // baseline.
                       QSqlDatabase::addDatabase(driver, "baseline");
                       QSqlDatabase::removeDatabase("baseline");
                       return std::optional<Timing>(Timing{});
                   });
               }) &&
        report(server ? "first start, empty database" : "first start, empty folder", runs, true,
               [&] {
                   // Made anew in the parent for every run, so each is a true first start, and
                   // outside the child's timer. It stays until inChild has waited for the child.
                   const EmptyFolder folder(server);
                   return folder.isReady() ? inChild([&] { return startOn(folder.path()); }) : std::nullopt;
               }) &&
        (largeDir.isEmpty() || report("start on the given folder", runs, true,
                                      [&] { return inChild([&] { return startOn(largeDir); }); }));
    return ok ? 0 : 1;
}
