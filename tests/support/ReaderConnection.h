#pragma once

#include <QSqlQuery>
#include <QStringList>

// A second connection to a data folder's database, as another program
// reading the folder would have.
class ReaderConnection
{
public:
    explicit ReaderConnection(const QString &dataDir);
    ~ReaderConnection();

    QSqlQuery exec(const QString &sql) const;
    QStringList columns(const QString &table) const;
    int count(const QString &table) const;
    QVariant scalar(const QString &sql) const;
};
