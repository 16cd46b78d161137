#include "tests/support/ReaderConnection.h"

#include "app/core/SqlConnection.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

using namespace app;

namespace {
const QString Name = QStringLiteral("other-reader");
}

ReaderConnection::ReaderConnection(const QString &dataDir)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Name);
    db.setDatabaseName(SqlConnection::databaseFile(dataDir));
    if (!db.open())
        qWarning() << db.lastError().text();
}

ReaderConnection::~ReaderConnection()
{
    QSqlDatabase::database(Name, false).close();
    QSqlDatabase::removeDatabase(Name);
}

QSqlQuery ReaderConnection::exec(const QString &sql) const
{
    QSqlQuery q(QSqlDatabase::database(Name));
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    return q;
}

QStringList ReaderConnection::columns(const QString &table) const
{
    QStringList names;
    for (QSqlQuery q = exec(QString("PRAGMA table_info(\"%1\")").arg(table)); q.next();)
        names << q.value("name").toString();
    return names;
}

int ReaderConnection::count(const QString &table) const
{
    return scalar(QString("SELECT count(*) FROM \"%1\"").arg(table)).toInt();
}

QVariant ReaderConnection::scalar(const QString &sql) const
{
    QSqlQuery q = exec(sql);
    return q.next() ? q.value(0) : QVariant();
}
