#pragma once

#include <QList>
#include <QString>
#include <QVariant>

struct sqlite3_stmt;
class QSqlDatabase;

namespace reports {
struct ReportStatement;
}

// A report's rows read through SQLite's own interface: QtSql turns every cell
// into its own value on the way, which triples the time of a long report.
// The values are those QtSql gives: whole numbers, reals, texts, null.
class SqliteRows
{
public:
    SqliteRows() = default;
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;
    ~SqliteRows();

    // db must be an open SQLite connection.
    bool open(const QSqlDatabase &db, const reports::ReportStatement &statement, QString *error);
    // The next row's columns in the order of columns; false at the end, with
    // *error set when reading failed.
    bool next(const QList<int> &columns, QVariantList *values, QString *error);

private:
    sqlite3_stmt *m_statement = nullptr;
};
