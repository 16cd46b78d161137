#pragma once

#include <QSqlDatabase>
#include <QString>

namespace app {

// The database file of a data folder and the connections to it.
namespace SqlConnection {
QString databaseFile(const QString &dataDir);
// Opens (creating when missing) the data folder's database under the given
// connection name: WAL journal, every commit on disk before it returns.
// A file that is not a database, or a database newer than this program, is
// refused with a message and left untouched.
bool open(const QString &connectionName, const QString &dataDir, QString *error);
void close(const QString &connectionName);
int schemaVersion(const QSqlDatabase &db);
bool setSchemaVersion(const QSqlDatabase &db, int version);
} // namespace SqlConnection

} // namespace app
