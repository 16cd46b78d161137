#pragma once

#include <QString>

namespace app {

// Start-up passes over the alias's database (a SQLite file or a PostgreSQL
// database): make every missing table with its indexes, then bring tables of
// older releases up to the current layout.
// Both return an empty text on success, otherwise the reason the start-up stops.
// Nothing that exists is ever dropped, emptied or re-created.
QString CreateTables();
// Adds the described columns a table lacks, then every described index that
// is missing, all in one transaction, and records the layout version in the
// database and in Kinetrum.ini.
QString UpgradeTables();

} // namespace app
