#pragma once

#include <QString>

namespace app {

struct DatabaseAlias;

// The club's database opened only to read, beside a desk that is writing it:
// a SQLite file with the read-only flag (nothing made, upgraded or
// checkpointed), a server session whose transactions are read-only.
bool openReadOnly(const QString &connectionName, const DatabaseAlias &alias, QString *error);

} // namespace app
