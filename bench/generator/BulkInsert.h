#pragma once

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

// Rows into one table, many to a statement (a round trip per row would
// dominate on a server), committed every CommitEvery rows so the journal
// stays small.
class BulkInsert
{
public:
    static constexpr int CommitEvery = 100000;
    static constexpr int RowsPerStatement = 100;

    BulkInsert(const QString &connectionName, const QString &table, const QStringList &columns);
    ~BulkInsert();

    // Values in the order of the columns; false (with error()) when the row was refused.
    bool add(std::initializer_list<QVariant> values);
    // Writes and commits the rows still open.
    bool finish();
    qint64 rows() const { return m_rows; }
    QString error() const { return m_error; }

private:
    bool begin();
    QString insertSql(int rows) const;
    // The rows held back, in one statement.
    bool flush();

    QString m_connection;
    QString m_table;
    QStringList m_columns;
    QSqlQuery m_query;
    QVariantList m_pending;
    bool m_open = false;
    qint64 m_rows = 0;
    QString m_error;
};
