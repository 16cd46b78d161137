// The postal-code download after the transfer: zipcode.csv read and checked
// whole, then the Zipcode table replaced in one transaction, on a fresh SQLite
// club. A national table is about 50,000 rows (60,000 by default).
#include "app/core/TDm.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "downloads/core/ZipcodeFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace app;
using namespace downloads;

namespace {
// A postal-code file is made up in memory, and a new club in a temporary folder then takes it in
// five times. Every run parses the same bytes into rows and replaces the table with them, with a
// time for each of the two steps. Making the file and opening the club are not timed. From the
// second run on, the table being replaced already holds all the rows.
QByteArray zipcodeFile(int rows)
{
    const QStringList sidos{"서울", "부산", "대구", "인천", "광주", "대전", "울산", "경기", "강원", "충북"};
    const QStringList dongs{"역삼동", "삼성동", "대치동", "신사동", "논현동", "압구정동", "청담동", "도곡동"};
    QByteArray file = ZipcodeHeader.toUtf8() + '\n';
    // Every row gets a code of its own. Row 1234 becomes 101-234 with 광주, 대치동, 제4리 and the quoted
    // range 234~254.
    for (int i = 0; i < rows; ++i)
        file += QString("%1-%2,%3,중앙구,%4,제%5리,\"%6~%7\",,\n")
                    .arg(100 + i / 1000)
                    .arg(i % 1000, 3, 10, QChar('0'))
                    .arg(sidos[i % sidos.size()], dongs[i % dongs.size()])
                    .arg(i % 30)
                    .arg(i % 500)
                    .arg(i % 500 + 20)
                    .toUtf8();
    return file;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // An argument that is no number becomes 0 and leads to the usage text.
    const int rows = args.isEmpty() ? 60000 : args[0].toInt();
    if (rows <= 0)
        return fail("usage: bench_zipcode_download [ROWS]");
    // Declared before dm, so the data module is destroyed before its folder is deleted.
    QTemporaryDir dir;
    TDm dm;
    QString error;
    if (!openClub(dir.path(), dm, &error))
        return fail(error);

    const QByteArray file = zipcodeFile(rows);
    constexpr int Runs = 5;
    QList<double> reading;
    QList<double> replacing;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A new list for every run, so no rows carry over.
        QList<ZipcodeRow> read;
        if (!readZipcodeFile(file, &read, &error))
            return fail(error);
        reading.append(timer.nsecsElapsed() / 1e6);
        timer.restart();
        if (!replaceZipcodes(TDm::ConnectionName, read, &error))
            return fail(error);
        replacing.append(timer.nsecsElapsed() / 1e6);
    }
    // megabytes() expects kilobytes, hence the division: 3,000,000 bytes are 2929 KB, shown as 2.9
    // MB.
    out() << "rows: " << rows << ", file: " << megabytes(file.size() / 1024) << Qt::endl;
    // With five times the 99th percentile falls on the last one, so it equals the worst.
    printTimes("read and check", reading, 16);
    printTimes("replace table", replacing, 16);
    out() << "peak memory: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
