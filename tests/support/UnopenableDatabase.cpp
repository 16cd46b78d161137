/*
 * Edits the stored schema text of a SQLite database directly, after dropping the table's explicit
 * indexes.
 */
#include "tests/support/UnopenableDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

bool makeVisitsUnopenable(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    // Indexes behind a UNIQUE or PRIMARY KEY constraint have a null sql and cannot be dropped.
    if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = 'visit' "
                "AND sql IS NOT NULL"))
        return false;
    QStringList indexes;
    while (q.next())
        indexes << q.value(0).toString();
    for (const QString &index : indexes)
        if (!q.exec("DROP INDEX \"" + index + "\""))
            return false;
    // SQLite refuses an UPDATE of sqlite_master until writable_schema is on.
    return q.exec("PRAGMA writable_schema = ON") &&
           q.exec("UPDATE sqlite_master SET sql = replace(sql, '\"gono\" TEXT COLLATE NOCASE', "
                  "'\"gono\" TEXT COLLATE nosuch') WHERE lower(name) = 'visit'") &&
           q.numRowsAffected() == 1;
}
