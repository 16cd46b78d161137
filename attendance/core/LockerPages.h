#pragma once

#include <QDate>
#include <QString>

namespace app {
class DataTable;
}

namespace attendance {

// A bank of lockers is shown a page at a time: ten columns by twenty-seven rows.
constexpr int LockerCount = 1620;
constexpr int PageColumns = 10;
constexpr int PageRows = 27;
constexpr int LockersPerPage = PageColumns * PageRows;
constexpr int LastPage = LockerCount / LockersPerPage - 1;

// The locker number under a cell of a page (all counted from 0).
constexpr int lockerAt(int page, int row, int column)
{
    return page * LockersPerPage + row * PageColumns + column + 1;
}

// "0012 " for a free locker, "0012 홍길동" for a taken one.
QString lockerCellText(int number, const QString &holder);

struct LockerCell
{
    QString text;
    bool taken = false;
    bool overdue = false; // taken, and the rental ended before today
};

// The locker at a position of the table's order (by number); an empty cell past its last row.
LockerCell lockerCell(const app::DataTable &lockers, int position, const QDate &today);

} // namespace attendance
