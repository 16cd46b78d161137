#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace app {

class DataTable;
class TDm;

// The tables "자료정리" tidies, in its order.
QList<DataTable *> rebuildTables(const TDm &dm);

// Tidies those tables one after the other, each table object closed around its
// step and reporting progress(done) after it, every row and index kept.
// SQLite: the file's integrity is checked first and a damaged file is left
// alone; each table's indexes are rebuilt; the last step also compacts the
// whole file, so the space of deleted rows and of the rebuilt indexes goes
// back to the disk. A server vacuums and analyses each table.
// Stops at the first failure with the engine's text; the tables before it
// stay tidied.
bool rebuildData(TDm &dm, const std::function<void(int done)> &progress, QString *error);

} // namespace app
