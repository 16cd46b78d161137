#pragma once

#include <QList>
#include <QString>
#include <algorithm>

#include <sys/resource.h>

// Best and median of repeated runs: the best shows what the code can do,
// the median what a start usually costs.
struct RunStats
{
    double best = 0;
    double median = 0;
};

inline RunStats statsOf(QList<double> values)
{
    if (values.isEmpty())
        return {};
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    const double median = values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
    return {values.front(), median};
}

// The time that 99 of 100 runs stay within.
inline double p99Of(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min<qsizetype>(values.size() - 1, qsizetype(double(values.size()) * 0.99))];
}

// ru_maxrss is in kilobytes on Linux.
inline QString megabytes(long kilobytes)
{
    return QString("%1 MB").arg(kilobytes / 1024.0, 0, 'f', 1);
}

// The peak memory of this process so far, in kilobytes.
inline long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
