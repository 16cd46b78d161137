// Times the solar-lunar converter over every day from 1900-01-31 to 2050-12-31, converting
// each day to its lunar date and back, and counts the days that do not come back.
#include "app/core/TSolarLunar.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

using namespace app;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);

    TSolarLunar converter;
    qint64 toLunarNs = 0;
    qint64 toSolarNs = 0;
    int days = 0;
    int mismatches = 0;
    QElapsedTimer total;
    total.start();
    for (QDate day(1900, 1, 31); day <= QDate(2050, 12, 31); day = day.addDays(1)) {
        const QString solar = day.toString(Qt::ISODate);
        QElapsedTimer timer;
        timer.start();
        converter.setSolarDate(solar);
        toLunarNs += timer.nsecsElapsed();

        // The leap flag now holds the lunar date's leap status, so it is read back the same way.
        timer.restart();
        converter.setLunarDate(converter.LunarDate());
        toSolarNs += timer.nsecsElapsed();

        if (converter.SolarDate() != solar) {
            ++mismatches;
            out << "mismatch: " << solar << " -> " << converter.LunarDate() << " -> " << converter.SolarDate()
                << Qt::endl;
        }
        ++days;
    }
    const qint64 totalMs = total.elapsed();

    const auto perSecond = [days](qint64 ns) { return ns > 0 ? days * 1e9 / double(ns) : 0.0; };
    out << "days: " << days << Qt::endl;
    out << "solar->lunar: " << toLunarNs / 1000000 << " ms, " << qRound(perSecond(toLunarNs))
        << " conversions/s" << Qt::endl;
    out << "lunar->solar: " << toSolarNs / 1000000 << " ms, " << qRound(perSecond(toSolarNs))
        << " conversions/s" << Qt::endl;
    out << "round trips: " << totalMs << " ms total, " << qRound(days * 1000.0 / qMax<qint64>(totalMs, 1))
        << " round trips/s" << Qt::endl;
    out << "mismatches: " << mismatches << Qt::endl;
    return mismatches == 0 ? 0 : 1;
}
