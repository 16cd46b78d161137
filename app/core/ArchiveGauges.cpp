/*
 * Turns a position, given as a file's index and the bytes read of it, into two percentages for the
 * progress callbacks. The constructor prepares running totals, and at() compares with what it last
 * reported to drop repeats. The ArchiveProgress is held by reference and must outlive the object.
 */
#include "app/core/ArchiveGauges.h"

using namespace app;

ArchiveGauges::ArchiveGauges(const QStringList &names, const QList<qint64> &sizes,
                             const ArchiveProgress &progress)
    : m_names(names), m_sizes(sizes), m_progress(progress)
{
    for (const qint64 size : sizes) {
        // Sizes 10, 20 and 30 give offsets 0, 10 and 30 and a total of 60.
        m_before.append(m_total);
        m_total += size;
    }
}

void ArchiveGauges::at(int file, qint64 fileBytes)
{
    if (file != m_file) {
        m_file = file;
        if (m_progress.fileStarted)
            m_progress.fileStarted(m_names.at(file));
    }
    const int filePercent = percent(fileBytes, m_sizes.at(file));
    const int wholePercent = percent(m_before.at(file) + fileBytes, m_total);
    if (filePercent == m_filePercent && wholePercent == m_wholePercent)
        return;
    m_filePercent = filePercent;
    m_wholePercent = wholePercent;
    if (m_progress.moved)
        m_progress.moved(filePercent, wholePercent);
}

int ArchiveGauges::percent(qint64 part, qint64 whole)
{
    // The cap holds a file that grew after it was measured at 100; an empty one counts as done,
    // which also avoids dividing by zero.
    return whole > 0 ? int(std::min<qint64>(part, whole) * 100 / whole) : 100;
}
