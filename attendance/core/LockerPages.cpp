/*
 * Turns one row of a locker table into what a grid cell shows: its text and whether it is taken or
 * overdue.
 */
#include "attendance/core/LockerPages.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"

using namespace app;

namespace attendance {

QString lockerCellText(int number, const QString &holder)
{
    return QString("%1 %2").arg(number, 4, 10, QChar('0')).arg(holder);
}

LockerCell lockerCell(const DataTable &lockers, int position, const QDate &today)
{
    if (position >= lockers.recordCount())
        return {};
    const auto field = [&](const char *name) { return lockers.valueAt(position, lockers.fieldIndex(name)); };
    const bool taken = field("Status").toBool();
    // The test is strict, so a rental ending today is not overdue; an end that is no date text
    // never counts.
    const QString end = field("eDate").toString();
    return {lockerCellText(field("RacaNo").toInt(), field("Name").toString()), taken,
            taken && IsDateText(end) && end < DateText(today)};
}

} // namespace attendance
