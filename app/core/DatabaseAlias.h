#pragma once

#include <QString>

namespace app {

enum class Backend
{
    Sqlite,
    Postgres
};

// Where a desk's data lives, as the alias file (Aliases.ini of the
// application folder) names it: a SQLite file in a data folder, or a
// PostgreSQL database. A server's password is never kept here: libpq reads it
// from its password file (~/.pgpass) or a service file.
struct DatabaseAlias
{
    Backend backend = Backend::Sqlite;
    QString path; // the data folder: the SQLite file, photos and backups
    QString host; // a host name, or the folder of a Unix socket
    int port = 0; // 0: libpq's default
    QString database;
    QString user;
    QString service; // a section of libpq's service file

    static DatabaseAlias sqliteFolder(const QString &dataDir);
    // What the operator recognises in a message: the file, or user@host:port/database.
    QString place() const;
};

// The alias of that name ("Quorvel2"); a missing alias or PATH means the Data
// folder of the application folder.
DatabaseAlias readDatabaseAlias(const QString &aliasName);
// Adds a SQLite alias on the Data folder, written relative to the application
// folder, when the name is absent. An alias that exists, for either back end,
// is left as it is.
bool EnsureAlias(const QString &aliasName, QString *error = nullptr);
// The data folder an existing SQLite alias names when that folder is not there
// (the application folder moved, a disk not mounted); empty otherwise, and on
// the first start, when there is no alias yet.
QString missingDataFolder(const QString &aliasName);
QString GetAliasPath(const QString &aliasName);

} // namespace app
