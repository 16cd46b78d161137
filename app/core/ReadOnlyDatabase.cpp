/*
 * Opens the database under the given connection name for reading, by a different way for each back
 * end, and then refuses data newer than this program knows. SQLite gets its protection from the
 * open flag, the server from a session setting that must follow the connection's opening.
 */
#include "app/core/ReadOnlyDatabase.h"

#include "app/core/DatabaseAlias.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace {

bool openSqliteFile(const QString &connectionName, const QString &file, QString *error)
{
    if (!QFileInfo(file).isFile()) {
        *error = "no data file: " + file;
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(file);
    // The timeout lets a read wait up to 5000 ms for a lock held by the writing program before it
    // fails.
    db.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000");
    QSqlQuery q(db);
    // SQLite puts off reading the file when it opens it, so this query is the first real read and
    // shows up a file that is no database.
    if (!db.open() || !q.exec("PRAGMA schema_version")) {
        *error = "cannot read the data file " + file + ": " +
                 (db.isOpen() ? q.lastError().text() : db.lastError().text());
        return false;
    }
    return true;
}

} // namespace

bool app::openReadOnly(const QString &connectionName, const DatabaseAlias &alias, QString *error)
{
    if (alias.backend == Backend::Sqlite) {
        if (!openSqliteFile(connectionName, SqlConnection::databaseFile(alias.path), error))
            return false;
    } else {
        if (!SqlConnection::open(connectionName, alias, error))
            return false;
        QSqlQuery q(QSqlDatabase::database(connectionName));
        // Sets the default for the session's later transactions, so it runs before other queries
        // use the connection.
        if (!q.exec("SET SESSION CHARACTERISTICS AS TRANSACTION READ ONLY")) {
            *error = q.lastError().text();
            return false;
        }
    }
    const int version = SqlDialect::schemaVersion(QSqlDatabase::database(connectionName));
    // An equal or older version passes.
    if (version > Schema::Version) {
        *error = QString("the data were made by a newer program (data version %1, this program %2)")
                     .arg(version)
                     .arg(Schema::Version);
        return false;
    }
    return true;
}
