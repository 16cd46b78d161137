#include "bench/generator/BulkInsert.h"

#include <QSqlDatabase>
#include <QSqlError>

BulkInsert::BulkInsert(const QString &connectionName, const QString &table, const QStringList &columns)
    : m_connection(connectionName), m_table(table), m_query(QSqlDatabase::database(connectionName, false))
{
    QStringList quoted, marks;
    for (const QString &c : columns) {
        quoted << '"' + c + '"';
        marks << "?";
    }
    if (!m_query.prepare(
            QString("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, quoted.join(", "), marks.join(", "))))
        m_error = table + ": " + m_query.lastError().text();
}

BulkInsert::~BulkInsert()
{
    if (m_open)
        QSqlDatabase::database(m_connection, false).rollback();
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

bool BulkInsert::add(std::initializer_list<QVariant> values)
{
    if (!m_error.isEmpty() || (!m_open && !begin()))
        return false;
    int i = 0;
    for (const QVariant &v : values)
        m_query.bindValue(i++, v);
    if (!m_query.exec()) {
        m_error = m_table + ": " + m_query.lastError().text();
        return false;
    }
    ++m_rows;
    return m_rows % CommitEvery != 0 || finish();
}

bool BulkInsert::finish()
{
    if (!m_open)
        return m_error.isEmpty();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    m_open = false;
    if (!db.commit()) {
        m_error = m_table + ": " + db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}
