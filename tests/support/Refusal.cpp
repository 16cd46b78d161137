/*
 * Makes writes on one table fail by means of a trigger. SQLite takes a single trigger that raises
 * the error itself; PostgreSQL needs a function that raises it and a trigger that calls it, both
 * under the same name. allowWrites must therefore get the name and table that refuseWrites was
 * given.
 */
#include "tests/support/Refusal.h"

#include "app/core/SqlDialect.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace {
bool run(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

// Makes an SQL literal by doubling the quotes inside: it's becomes 'it''s'.
QString quotedText(QString text)
{
    return '\'' + text.replace('\'', "''") + '\'';
}
} // namespace

bool refuseWrites(const QSqlDatabase &db, const QString &name, const QString &event, const QString &table,
                  const QString &message, const QString &when)
{
    const QString trigger = '"' + name + '"';
    if (SqlDialect::backendOf(db) == Backend::Sqlite)
        return run(db, QString("CREATE TRIGGER %1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, %5); END")
                           .arg(trigger, event, table, when.isEmpty() ? QString() : "WHEN " + when,
                                quotedText(message)));
    // The message is an argument to the format '%', so percent signs in it are not read as
    // placeholders.
    return run(db, QString("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$ "
                           "BEGIN RAISE EXCEPTION '%', %2; END $body$")
                       .arg(trigger, quotedText(message))) &&
           run(db, QString("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW %4 EXECUTE FUNCTION %1()")
                       .arg(trigger, event, table, when.isEmpty() ? QString() : "WHEN (" + when + ')'));
}

bool allowWrites(const QSqlDatabase &db, const QString &name, const QString &table)
{
    const QString trigger = '"' + name + '"';
    if (SqlDialect::backendOf(db) == Backend::Sqlite)
        return run(db, "DROP TRIGGER " + trigger);
    // The trigger goes first, as PostgreSQL refuses to drop a function that a trigger still uses.
    return run(db, QString("DROP TRIGGER %1 ON %2").arg(trigger, table)) &&
           run(db, "DROP FUNCTION " + trigger + "()");
}
