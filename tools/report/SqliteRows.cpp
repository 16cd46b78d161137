/*
 * Reads a report straight from the sqlite3 handle that an open QtSql connection holds. open()
 * prepares the SQL on that handle and binds the named values; next() then steps the statement once
 * per call and turns the asked cells into QVariants. Both work on the one statement in
 * m_statement, so open() must have succeeded before next() is called, and the connection has to
 * stay open as long as the object lives. Failures come back as false with SQLite's message in
 * *error.
 */
#include "SqliteRows.h"

#include "reports/core/ReportQuery.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {

QString lastError(sqlite3 *handle)
{
    return QString::fromUtf8(sqlite3_errmsg(handle));
}

// As QtSql's SQLite driver binds them.
int bind(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double: return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QDate:
        return sqlite3_bind_text(statement, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(),
                                 -1, SQLITE_TRANSIENT);
    case QMetaType::QDateTime:
        return sqlite3_bind_text(statement, index,
                                 value.toDateTime().toString(Qt::ISODate).toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    default:
        return sqlite3_bind_text(statement, index, value.toString().toUtf8().constData(), -1,
                                 SQLITE_TRANSIENT);
    }
}

} // namespace

SqliteRows::~SqliteRows()
{
    // Finalizing null does nothing, so an object that was never opened, or whose prepare failed,
    // is destroyed the same way.
    sqlite3_finalize(m_statement);
}

bool SqliteRows::open(const QSqlDatabase &db, const reports::ReportStatement &statement, QString *error)
{
    if (!statement.error.isEmpty()) {
        *error = statement.error;
        return false;
    }
    const QVariant driverHandle = db.driver()->handle();
    // The variant stores the sqlite3 pointer itself, so constData() points to that pointer and one
    // more dereference gives the handle.
    auto *handle = *static_cast<sqlite3 *const *>(driverHandle.constData());
    if (sqlite3_prepare_v2(handle, statement.sql.toUtf8().constData(), -1, &m_statement, nullptr) !=
        SQLITE_OK) {
        *error = lastError(handle);
        return false;
    }
    for (auto it = statement.bindings.cbegin(); it != statement.bindings.cend(); ++it) {
        // Keys must carry their prefix as written in the SQL, such as ":name". The index is 0 for
        // a name the SQL does not use, and that binding is skipped.
        const int index = sqlite3_bind_parameter_index(m_statement, it.key().toUtf8().constData());
        if (index > 0 && bind(m_statement, index, it.value()) != SQLITE_OK) {
            *error = lastError(handle);
            return false;
        }
    }
    return true;
}

bool SqliteRows::next(const QList<int> &columns, QVariantList *values, QString *error)
{
    const int result = sqlite3_step(m_statement);
    // SQLITE_DONE is the normal end and leaves *error untouched; only other results set it.
    if (result != SQLITE_ROW) {
        if (result != SQLITE_DONE)
            *error = lastError(sqlite3_db_handle(m_statement));
        return false;
    }
    for (const int column : columns) {
        // SQLite types each cell, not the column, so one column may give a number in one row and a
        // text in the next.
        switch (sqlite3_column_type(m_statement, column)) {
        case SQLITE_INTEGER: values->append(qlonglong(sqlite3_column_int64(m_statement, column))); break;
        case SQLITE_FLOAT: values->append(sqlite3_column_double(m_statement, column)); break;
        case SQLITE_NULL: values->append(QVariant()); break;
        case SQLITE_BLOB:
            values->append(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, column)),
                                      sqlite3_column_bytes(m_statement, column)));
            break;
        default:
            values->append(
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                  sqlite3_column_bytes(m_statement, column)));
        }
    }
    return true;
}
