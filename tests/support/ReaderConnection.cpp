/*
 * Opens a named Qt database connection for the object's lifetime and runs plain SQL over it. exec
 * is the base: column and scalar build on it, and count on scalar. A query that fails is logged as
 * a warning, and the caller gets an empty list, an invalid QVariant or a count of 0.
 */
#include "tests/support/ReaderConnection.h"

#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>

using namespace app;

namespace {
// Qt registers connections by name, so only one ReaderConnection may live at a time.
const QString Name = QStringLiteral("other-reader");
}

ReaderConnection::ReaderConnection(const QString &dataDir)
{
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    if (alias.backend == Backend::Postgres) {
        QString error;
        if (!SqlConnection::open(Name, alias, &error))
            qWarning() << error;
        return;
    }
    // SQLite: the bare file, without the desk's settings.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", Name);
    db.setDatabaseName(SqlConnection::databaseFile(dataDir));
    if (!db.open())
        qWarning() << db.lastError().text();
}

ReaderConnection::~ReaderConnection()
{
    // Passing false fetches the connection without opening it. Queries handed out by exec should
    // be gone by now, since removeDatabase expects no user of the connection to remain.
    QSqlDatabase::database(Name, false).close();
    QSqlDatabase::removeDatabase(Name);
}

QSqlDatabase ReaderConnection::db() const
{
    return QSqlDatabase::database(Name);
}

QSqlQuery ReaderConnection::exec(const QString &sql) const
{
    QSqlQuery q(db());
    if (!q.exec(sql))
        qWarning() << sql << q.lastError().text();
    return q;
}

QStringList ReaderConnection::columns(const QString &table) const
{
    QStringList names;
    QSqlError error;
    if (!SqlDialect::columnNames(db(), table, &names, &error))
        qWarning() << table << error.text();
    return names;
}

int ReaderConnection::count(const QString &table) const
{
    return scalar("SELECT count(*) FROM " + Schema::sqlName(table)).toInt();
}

QStringList ReaderConnection::column(const QString &sql) const
{
    QStringList values;
    for (QSqlQuery q = exec(sql); q.next();)
        values << q.value(0).toString();
    return values;
}

QVariant ReaderConnection::scalar(const QString &sql) const
{
    QSqlQuery q = exec(sql);
    return q.next() ? q.value(0) : QVariant();
}
