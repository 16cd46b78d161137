/*
 * Queues rows and sends them as multi-row INSERT statements inside transactions that it opens and
 * commits itself. The first add() begins a transaction, each full batch goes out through a
 * statement prepared once, and finish() sends the remainder and commits. Callers must end with
 * finish(), because the destructor rolls back what is still open. An error is kept, and add()
 * refuses further rows once there is one.
 */
#include "bench/generator/BulkInsert.h"

#include "app/core/Schema.h"

#include <QSqlDatabase>
#include <QSqlError>

using namespace app;

// A constructor cannot return failure, so a failed prepare is kept in m_error and the first add()
// returns false.
BulkInsert::BulkInsert(const QString &connectionName, const QString &table, const QStringList &columns)
    : m_connection(connectionName), m_table(table), m_columns(columns),
      m_query(QSqlDatabase::database(connectionName, false))
{
    if (!m_query.prepare(insertSql(RowsPerStatement)))
        m_error = table + ": " + m_query.lastError().text();
}

BulkInsert::~BulkInsert()
{
    if (m_open)
        QSqlDatabase::database(m_connection, false).rollback();
}

// Two rows of three columns give "VALUES (?, ?, ?), (?, ?, ?)"; values are later bound by
// position, row after row.
QString BulkInsert::insertSql(int rows) const
{
    QStringList names, marks;
    for (const QString &c : m_columns) {
        names << Schema::sqlName(c);
        marks << "?";
    }
    const QString row = '(' + marks.join(", ") + ')';
    QStringList values;
    for (int i = 0; i < rows; ++i)
        values << row;
    return QString("INSERT INTO %1 (%2) VALUES %3")
        .arg(Schema::sqlName(m_table), names.join(", "), values.join(", "));
}

bool BulkInsert::begin()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        m_error = m_table + ": " + db.lastError().text();
        return false;
    }
    m_open = true;
    return true;
}

bool BulkInsert::flush()
{
    if (m_pending.isEmpty())
        return true;
    // m_pending is one flat list, so 150 values over 3 columns are 50 rows. Such a short batch
    // needs a statement of its own size; a full one reuses m_query.
    const int rows = int(m_pending.size() / m_columns.size());
    QSqlQuery partial(QSqlDatabase::database(m_connection, false));
    QSqlQuery &q = rows == RowsPerStatement ? m_query : partial;
    if (rows != RowsPerStatement && !q.prepare(insertSql(rows))) {
        m_error = m_table + ": " + q.lastError().text();
        return false;
    }
    for (int i = 0; i < m_pending.size(); ++i)
        q.bindValue(i, m_pending[i]);
    m_pending.clear();
    if (!q.exec()) {
        m_error = m_table + ": " + q.lastError().text();
        return false;
    }
    return true;
}

bool BulkInsert::add(std::initializer_list<QVariant> values)
{
    if (!m_error.isEmpty() || (!m_open && !begin()))
        return false;
    m_pending.append(QVariantList(values));
    ++m_rows;
    if (m_rows % RowsPerStatement == 0 && !flush())
        return false;
    // CommitEvery is a multiple of RowsPerStatement, so the batch has just been flushed when a
    // commit falls due.
    return m_rows % CommitEvery != 0 || finish();
}

bool BulkInsert::finish()
{
    if (!m_open)
        return m_error.isEmpty();
    if (!flush())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Cleared before the commit: a failure is rolled back right here, and the destructor must not
    // do it again.
    m_open = false;
    if (!db.commit()) {
        m_error = m_table + ": " + db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}
