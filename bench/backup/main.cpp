// The club's backup and restore over a large folder, beside `zip -6 -r` and
// `unzip` of the same data folder on the same machine. Restoring writes the
// archive's own data back, so the folder stays as it was; its alias says the
// back end.
#include "app/core/DataArchive.h"
#include "app/core/TDm.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace app;

namespace {
// The measurements behind one printed row. archiveBytes stays 0 for the unpacking rows, and
// printRow then leaves the archive size out.
struct Figures
{
    QList<double> seconds;
    qint64 archiveBytes = 0;
};

// Counts the files directly in the folder, hidden ones included, and does not go down into
// subfolders.
qint64 folderBytes(const QString &folder)
{
    qint64 bytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        bytes += info.size();
    return bytes;
}

// Seconds, or a negative number when the program failed.
double runTool(const QString &program, const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // The -1 lifts the default limit of 30 seconds, which a large folder could exceed. The wait
    // also returns false when the program could not be started.
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        QTextStream(stderr) << program << ": " << process.readAllStandardError() << Qt::endl;
        return -1;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// The speed is megabytes of source data, not of archive, over the median time: 500,000,000 bytes
// in 4 s print as 125.0 MB/s.
void printRow(const QString &what, const Figures &figures, qint64 dataBytes)
{
    const double median = statsOf(figures.seconds).median;
    out() << QString("%1 %2 s  %3 MB/s")
                 .arg(what, -34)
                 .arg(median, 7, 'f', 2)
                 .arg(dataBytes / 1e6 / median, 6, 'f', 1);
    if (figures.archiveBytes > 0)
        out() << QString("  archive %1 MB").arg(figures.archiveBytes / 1e6, 0, 'f', 1);
    out() << QString("  (%1 runs)").arg(figures.seconds.size()) << Qt::endl;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 3;
    const qsizetype at = args.indexOf("--runs");
    // Option and value are both taken out, so that the folder is the one argument left for the
    // check below. A value that is no number becomes 0 and is turned down there.
    if (at >= 0 && at + 1 < args.size()) {
        runs = args[at + 1].toInt();
        args.remove(at, 2);
    }
    if (args.size() != 1 || args[0].startsWith('-') || runs < 1)
        return fail("usage: bench_backup [--runs N] APPDIR   (a copy of a folder made by kinetrum_make_club; "
                    "it is written to)");

    TDm dm;
    QString error;
    if (!openClub(args[0], dm, &error))
        return fail(error);
    const QString dataFolder = dm.dataFolder();
    // Both archives and the unpacked copy live here and are deleted with the object when main
    // ends.
    QTemporaryDir work;
    const QString archive = work.filePath("backup.zip");
    const QString zipArchive = work.filePath("zip6.zip");

    Figures backup;
    Figures restore;
    Figures zip;
    Figures unzip;
    QList<double> databaseCopy;
    int moves = 0;
    int movesWithinAFile = 0;
    qint64 dataBytes = 0;
    for (int run = 0; run < runs; ++run) {
        // zip updates an archive it finds, so one left from the previous run would change the work
        // being timed.
        QFile::remove(zipArchive);
        // Run inside the data folder with ".", zip stores relative names.
        const double zipSeconds = runTool("zip", {"-6", "-r", "-q", zipArchive, "."}, dataFolder);
        const QString unpacked = work.filePath("unzipped");
        QDir(unpacked).removeRecursively();
        const double unzipSeconds = runTool("unzip", {"-q", "-o", zipArchive, "-d", unpacked}, work.path());
        // Checked before either time is stored, so a -1 cannot get into the medians.
        if (zipSeconds < 0 || unzipSeconds < 0)
            return fail("zip or unzip failed");
        zip.seconds << zipSeconds;
        unzip.seconds << unzipSeconds;
        zip.archiveBytes = QFileInfo(zipArchive).size();
        // The unpacked copy is dropped before the backup is timed, which gives its disk space
        // back.
        QDir(unpacked).removeRecursively();

        QElapsedTimer timer;
        ArchiveProgress progress;
        progress.fileStarted = [&](const QString &) {
            // Keeps only the first call of each run. In run 2 the list holds two values, so the
            // first file adds a third and later files find the size above 2. The value is the time
            // from the start of the backup to its first file.
            if (databaseCopy.size() <= run)
                databaseCopy << double(timer.nsecsElapsed()) / 1e9;
        };
        progress.moved = [&](int filePercent, int) {
            ++moves;
            // The condition adds 1 only for a percentage strictly between 0 and 100, a move in the
            // middle of a file.
            movesWithinAFile += filePercent > 0 && filePercent < 100;
        };
        QStringList files;
        // The callbacks hold this timer by reference, so it must be started before the archive is
        // written.
        timer.start();
        if (!writeDataArchive(&dm, archive, progress, &files, &error))
            return fail(error);
        backup.seconds << double(timer.nsecsElapsed()) / 1e9;
        backup.archiveBytes = QFileInfo(archive).size();
        dataBytes = folderBytes(dataFolder);

        timer.start();
        // The next run backs up what this leaves in the folder, so an error ends the program
        // instead of going on.
        const RestoreResult result = restoreDataArchive(&dm, archive, {});
        if (!result.error.isEmpty())
            return fail(result.error);
        restore.seconds << double(timer.nsecsElapsed()) / 1e9;
    }

    out() << "data folder " << dataFolder << ": " << QString::number(dataBytes / 1e6, 'f', 1) << " MB"
          << Qt::endl;
    printRow("zip -6 -r", zip, dataBytes);
    printRow("writeDataArchive", backup, dataBytes);
    out() << QString("  of which the database's copy     %1 s").arg(statsOf(databaseCopy).median, 7, 'f', 2)
          << Qt::endl;
    printRow("unzip", unzip, dataBytes);
    printRow("restoreDataArchive (checks, swap)", restore, dataBytes);
    // Above 1 the backup is the faster one: medians of 6 s for zip and 3 s for the backup print
    // 2.00.
    out() << QString("backup / zip -6 speed: %1")
                 .arg(statsOf(zip.seconds).median / statsOf(backup.seconds).median, 0, 'f', 2)
          << Qt::endl;
    out() << QString("gauge moves: %1, %2 of them inside a file").arg(moves).arg(movesWithinAFile)
          << Qt::endl;
    return 0;
}
