#pragma once

#include "app/core/DataArchive.h"

#include <QList>
#include <QStringList>

namespace app {

// The two gauges of an archive's files, in bytes of each file and of all:
// a file starts when its first byte is asked for, and the screen hears of a
// move only when a percentage changes.
class ArchiveGauges
{
public:
    ArchiveGauges(const QStringList &names, const QList<qint64> &sizes, const ArchiveProgress &progress);
    void at(int file, qint64 fileBytes);

private:
    static int percent(qint64 part, qint64 whole);

    QStringList m_names;
    QList<qint64> m_sizes;
    QList<qint64> m_before; // bytes of the files before each
    qint64 m_total = 0;
    const ArchiveProgress &m_progress;
    int m_file = -1;
    int m_filePercent = -1;
    int m_wholePercent = -1;
};

} // namespace app
