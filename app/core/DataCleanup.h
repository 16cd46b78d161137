#pragma once

#include <QString>

namespace app {

class DataTable;
class TDm;

// The items of "자료관리" that clear a date range of one table.
enum class RangeCleanup
{
    Visits,        // "방문자료 삭제"
    Registrations, // "등록자료 삭제": the rows stay, their amounts become 0
    TicketSales,   // "일일입장 삭제"
    GoodsSales     // "판매자료 삭제"
};

// The warning asked before the item runs on sDate ~ eDate.
QString rangeCleanupQuestion(RangeCleanup item, const QString &sDate, const QString &eDate);
// Runs the item on the dates from sDate to eDate, both included, in one
// transaction; a start after the end matches no row. The members' totals are
// left as they are. False with the engine's text.
bool runRangeCleanup(const QString &connectionName, RangeCleanup item, const QString &sDate,
                     const QString &eDate, QString *error);
// The table object that shows the rows the item changed.
DataTable *rangeCleanupTable(const TDm &dm, RangeCleanup item);

// "고객매출자료 삭제": every member's sales total back to 0.
QString salesTotalsQuestion();
bool clearSalesTotals(const QString &connectionName, QString *error);

} // namespace app
