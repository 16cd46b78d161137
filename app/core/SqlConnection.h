#pragma once

#include "app/core/DatabaseAlias.h"

#include <QString>

namespace app {

// The connections to a desk's database.
namespace SqlConnection {
QString databaseFile(const QString &dataDir);
// Opens the alias's database under the given connection name.
// SQLite: the data folder's file, created when missing; WAL journal, every
// commit on disk before it returns. A file that is not a database is refused
// with a message and left untouched.
// PostgreSQL: the database must exist; nothing is created when the server
// cannot be reached, and the message says where it was looked for.
// Either way a database newer than this program is refused.
bool open(const QString &connectionName, const DatabaseAlias &alias, QString *error);
// Whether open()'s message says the server could not be reached, a state
// that may pass (the server starting, the network coming back).
bool isUnreachable(const QString &error);
// Whether a server connection was lost under the desk (the server restarted,
// the network went): closed, or a failure the driver reports as such. Never
// for a SQLite file.
bool isLost(const QString &connectionName, const QString &error);
void close(const QString &connectionName);
} // namespace SqlConnection

} // namespace app
