// Check-in by the last four digits of the mobile number on a large club: the
// members whose number ends in four random digits, most recent visitor first,
// as the member screen and the kiosk look them up.
#include "app/core/TDm.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "members/core/PhoneLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>

using namespace app;
using namespace members;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_last_four APPDIR [LOOKUPS]" << Qt::endl;
        return 1;
    }
    const int lookups = args.size() > 1 ? args[1].toInt() : 2000;
    TDm dm;
    QString error;
    QElapsedTimer timer;
    timer.start();
    // On a club of an older release this builds the index of the last four digits.
    if (!openClub(args[0], dm, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    out << "members: " << dm.DbGomast->recordCount() << ", club opened in " << timer.elapsed() << " ms"
        << Qt::endl;

    QRandomGenerator random(4);
    QList<double> times;
    qint64 found = 0;
    qsizetype most = 0;
    for (int i = 0; i < lookups; ++i) {
        const QString digits = QString("%1").arg(random.bounded(10000), 4, 10, QChar('0'));
        QList<PhoneMember> members;
        timer.start();
        if (!membersByLastFour(TDm::ConnectionName, digits, &members, &error)) {
            QTextStream(stderr) << error << Qt::endl;
            return 1;
        }
        times << timer.nsecsElapsed() / 1e6;
        found += members.size();
        most = std::max(most, members.size());
    }
    const double worst = *std::max_element(times.begin(), times.end());
    out << "last four digits: " << lookups << " lookups, median " << statsOf(times).median << " ms, p99 "
        << p99Of(times) << " ms, worst " << worst << " ms, " << double(found) / lookups
        << " members found on average, at most " << most << Qt::endl;
    out << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
