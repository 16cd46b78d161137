#pragma once

#include "bench/startup/RunStats.h"

#include <QCoreApplication>
#include <QString>
#include <QTextStream>

// Where a benchmark prints its figures.
inline QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Says why the program stops, under its own name; the exit code to return.
inline int fail(const QString &message)
{
    QTextStream(stderr) << QCoreApplication::applicationName() << ": " << message << Qt::endl;
    return 1;
}

// One row of a table of timings: median, 99th percentile and worst, in ms.
inline void printTimes(const QString &what, QList<double> times, int labelWidth)
{
    if (times.isEmpty())
        return;
    std::sort(times.begin(), times.end());
    out() << QString("%1 %2 %3 %4  (%5 times)")
                 .arg(what, -labelWidth)
                 .arg(QString::number(statsOf(times).median, 'f', 2) + " ms", 9)
                 .arg(QString::number(p99Of(times), 'f', 2) + " ms", 9)
                 .arg(QString::number(times.last(), 'f', 2) + " ms", 9)
                 .arg(times.size())
          << Qt::endl;
}
