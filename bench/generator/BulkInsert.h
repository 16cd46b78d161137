#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

// Rows into one table through one prepared statement, committed every
// CommitEvery rows so the journal stays small.
class BulkInsert
{
public:
    static constexpr int CommitEvery = 100000;

    BulkInsert(const QString &connectionName, const QString &table, const QStringList &columns);
    ~BulkInsert();

    // Values in the order of the columns; false (with error()) when the row was refused.
    bool add(std::initializer_list<QVariant> values);
    // Commits the rows still open.
    bool finish();
    qint64 rows() const { return m_rows; }
    QString error() const { return m_error; }

private:
    bool begin();

    QString m_connection;
    QString m_table;
    QSqlQuery m_query;
    bool m_open = false;
    qint64 m_rows = 0;
    QString m_error;
};
