#pragma once

#include <QSqlQuery>
#include <QStringList>

// A second connection to the test folder's database, as another desk or
// program reading it would have: the data folder's SQLite file, or the
// alias's server database.
class ReaderConnection
{
public:
    explicit ReaderConnection(const QString &dataDir);
    ~ReaderConnection();

    QSqlDatabase db() const;
    QSqlQuery exec(const QString &sql) const;
    QStringList columns(const QString &table) const;
    int count(const QString &table) const;
    QVariant scalar(const QString &sql) const;
    // Every row's first value, in the query's order.
    QStringList column(const QString &sql) const;
};
