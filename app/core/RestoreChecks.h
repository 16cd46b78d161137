#pragma once

#include "app/core/DataArchive.h"

#include <QString>

namespace app {

struct DatabaseAlias;
struct ZipEntry;

// What an archive must pass before anything of the club's data is touched.
namespace RestoreChecks {
// A bare file name: no folder part, "..", absolute path or drive letter.
bool isSafeName(const QString &name);
// A table file of the old Windows program (Paradox): a described table's
// file name, or a primary index (.PX) or memo file (.MB).
bool isLegacyTableFile(const QString &name);
// Expands far beyond its compressed size, as a ZIP bomb does.
bool isBomb(const ZipEntry &entry);
// The database file of the archive, unpacked in the staging folder: a SQLite
// database of this program that passes its integrity check and is not
// newer than the program.
RestoreRefusal checkSqliteDatabase(const QString &file, QString *error);
// The same of a pg_dump custom-format file, read with pg_restore.
RestoreRefusal checkServerDump(const QString &file, const DatabaseAlias &alias, QString *error);
// The schema version in pg_restore's plain output of kinetrum_version; 0 when absent.
int dumpSchemaVersion(const QByteArray &copyText);
} // namespace RestoreChecks

} // namespace app
