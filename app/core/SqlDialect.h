#pragma once

#include "app/core/DatabaseAlias.h"

#include <QStringList>

class QSqlDatabase;
class QSqlError;

namespace app {

enum class FieldType;
struct TableDef;

// Everything that differs between SQLite and PostgreSQL, in one place.
// Statements elsewhere are written once: identifiers unquoted (or quoted in
// lower case), string constants in single quotes, values bound.
namespace SqlDialect {
Backend backendOf(const QSqlDatabase &db);

// The column type of the schema description's field type.
QString columnType(Backend backend, FieldType type, bool caseInsensitive);
// A part of an index or an ORDER BY: an empty value comes before every other
// value, as SQLite orders it (a server puts it last by default).
QString orderTerm(Backend backend, const QString &column, bool descending);
// Statements a new database runs before its first table.
QStringList prepareDatabaseSql(Backend backend);

// Appended to a SELECT inside an action: on a server the rows read stay
// locked until the action ends, so two desks cannot both decide on them.
// SQLite needs nothing: its write transaction already excludes the others.
QString forUpdate(const QSqlDatabase &db);
// "column contains ?" with the pattern of containsPattern(): ASCII letters
// match without case, every other character exactly, on both back ends.
QString containsSql(const QSqlDatabase &db, const QString &column);
// The same with a named placeholder (":pattern") for a query bound by name.
QString containsSql(const QSqlDatabase &db, const QString &column, const QString &placeholder);
QString containsPattern(const QString &text);

QString beginSql(const QSqlDatabase &db);
// A read transaction in which every statement sees the data as of its first one.
QString beginSnapshotSql(const QSqlDatabase &db);
// Another desk holds what this statement waited for.
bool isBusy(const QSqlError &error);
// A unique index refused the row.
bool isDuplicate(const QSqlError &error);

bool tableExists(const QSqlDatabase &db, const QString &table, QSqlError *error);
// The stored columns of a table, as the database names them.
bool columnNames(const QSqlDatabase &db, const QString &table, QStringList *names, QSqlError *error);
// The described fields the stored table has, in the described order (the key
// first); none when the database lacks the table.
bool presentFields(const QSqlDatabase &db, const TableDef &table, QStringList *fields, QSqlError *error);
// Whether the named index exists, and is unique.
bool indexState(const QSqlDatabase &db, const QString &index, bool *exists, bool *unique, QSqlError *error);

// After rows were stored with their own keys: the next new row of the table
// gets the key after the highest one. A server's key sequence does not follow
// stored keys by itself; SQLite's AUTOINCREMENT does.
bool continueKeysAfterHighest(const QSqlDatabase &db, const QString &table, const QString &keyField,
                              QSqlError *error);

// Tidying one table, run outside any transaction: SQLite rebuilds its
// indexes; a server also reclaims the space of its deleted rows and refreshes
// its statistics.
QString tidyTableSql(const QSqlDatabase &db, const QString &table);
// A check of the whole database whose one row reads "ok" when it is sound;
// empty where the back end has none.
QString integrityCheckSql(const QSqlDatabase &db);
// Reclaims the space of deleted rows in the whole database; the connection
// must have no statement open. Empty where tidyTableSql already does it.
QStringList compactSql(const QSqlDatabase &db);

int schemaVersion(const QSqlDatabase &db);
bool setSchemaVersion(const QSqlDatabase &db, int version);
} // namespace SqlDialect

} // namespace app
