// The whole club out to an Excel workbook and to a folder of CSV files. Each
// format runs in a process of its own, so that its peak memory is its own;
// the club is only read.
#include "app/core/AppFolders.h"
#include "app/core/DataExport.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/ReadOnlyDatabase.h"
#include "app/core/SqlConnection.h"
#include "bench/startup/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace app;

namespace {
const QString Connection = QStringLiteral("bench-export");

qint64 bytesOf(const QString &path)
{
    const QFileInfo info(path);
    if (info.isFile())
        return info.size();
    qint64 bytes = 0;
    for (const QFileInfo &file : QDir(path).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

// One export in this process: a line of figures on standard output.
int exportOnce(const QString &appDir, const QString &format, const QString &target)
{
    AppFolders::setAppDir(appDir);
    QString error;
    if (!openReadOnly(Connection, readDatabaseAlias("Quorvel2"), &error))
        return fail(error);
    const long baseKb = peakKb();
    DataExport::Summary summary;
    QElapsedTimer timer;
    timer.start();
    const bool written = format == "xlsx" ? DataExport::toWorkbook(Connection, target, {}, &summary, &error)
                                          : DataExport::toCsvFolder(Connection, target, {}, &summary, &error);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    SqlConnection::close(Connection);
    if (!written)
        return fail(error);
    out() << QString("%1  %2 tables, %3 rows  %4 s  %5 rows/s  %6 MB written  peak memory %7 (%8 before)")
                 .arg(format, -4)
                 .arg(summary.tables)
                 .arg(summary.rows)
                 .arg(seconds, 0, 'f', 1)
                 .arg(double(summary.rows) / seconds, 0, 'f', 0)
                 .arg(double(bytesOf(target)) / 1e6, 0, 'f', 1)
                 .arg(megabytes(peakKb()), megabytes(baseKb))
          << Qt::endl;
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() == 4 && args[0] == "--only")
        return exportOnce(args[2], args[1], args[3]);
    if (args.size() != 1 || args[0].startsWith('-'))
        return fail("usage: bench_data_export APPDIR   (a folder made by kinetrum_make_club; only read)");

    // The files go beside the club, not to a /tmp that may live in memory.
    QTemporaryDir work(QDir(args[0]).absoluteFilePath("export-bench-XXXXXX"));
    if (!work.isValid())
        return fail(work.errorString());
    for (const QString &format : {QStringLiteral("xlsx"), QStringLiteral("csv")}) {
        const QString target = work.filePath(format == "xlsx" ? "club.xlsx" : "csv");
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {"--only", format, args[0], target});
        if (!run.waitForFinished(-1) || run.exitCode() != 0)
            return fail(format + " export failed");
    }
    return 0;
}
