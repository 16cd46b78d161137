// Start-up cost up to the login dialog: the tables pass and the data module,
// each run in a fresh process so its peak memory is its own.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "bench/startup/Console.h"
#include "bench/startup/RunStats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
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
struct Timing
{
    double tables = 0;     // ms: CreateTables + UpgradeTables
    double dataModule = 0; // ms: TDm + DataModuleCreate
};

struct Run
{
    Timing timing;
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
        timer.restart();
        TDm dm;
        Dm = &dm;
        const bool opened = dm.DataModuleCreate(&error);
        timing.dataModule = timer.nsecsElapsed() / 1e6;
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
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0)
        return std::nullopt;
    if (pid == 0) {
        close(channel[0]);
        int argc = 1;
        char name[] = "bench_startup";
        char *argv[] = {name, nullptr};
        std::optional<Timing> timing;
        {
            QCoreApplication app(argc, argv);
            timing = work();
        }
        const bool sent = timing && write(channel[1], &*timing, sizeof(Timing)) == sizeof(Timing);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    Run run;
    const bool got = read(channel[0], &run.timing, sizeof(Timing)) == sizeof(Timing);
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !got || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    run.peakKb = usage.ru_maxrss;
    return run;
}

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
        if (arg == "--runs" && i + 1 < argc)
            runs = QString::fromLocal8Bit(argv[++i]).toInt();
        else if (!arg.startsWith('-') && largeDir.isEmpty())
            largeDir = arg;
        else
            return usage();
    }
    if (runs < 1)
        return usage();
    if (!largeDir.isEmpty()) {
        AppFolders::setAppDir(largeDir);
        const QString file = SqlConnection::databaseFile(GetAliasPath("Quorvel2"));
        if (!QFileInfo::exists(file)) {
            QTextStream(stderr) << "bench_startup: no data in " << largeDir
                                << "; make it with kinetrum_make_club\n";
            return 1;
        }
        largeDir = AppFolders::appDir();
        out() << QString("Given folder's data %1: %2 MB")
                     .arg(file)
                     .arg(QFileInfo(file).size() / 1048576.0, 0, 'f', 1)
              << Qt::endl;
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

    // What the process holds before any data: Qt and the SQLite driver.
    const bool ok =
        report("process only (baseline)", 1, false,
               [] {
                   return inChild([] {
                       QSqlDatabase::addDatabase("QSQLITE", "baseline");
                       QSqlDatabase::removeDatabase("baseline");
                       return std::optional<Timing>(Timing{});
                   });
               }) &&
        report("first start, empty folder", runs, true,
               [] {
                   QTemporaryDir dir;
                   return dir.isValid() ? inChild([&] { return startOn(dir.path()); }) : std::nullopt;
               }) &&
        (largeDir.isEmpty() || report("start on the given folder", runs, true,
                                      [&] { return inChild([&] { return startOn(largeDir); }); }));
    return ok ? 0 : 1;
}
