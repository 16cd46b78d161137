#pragma once

#include <QString>

class QSqlDatabase;

namespace app {

// A consistent copy of an open SQLite database in a new file, taken with
// SQLite's online backup on the connection itself: one read snapshot, so
// writes of other connections meanwhile are either wholly in it or not at
// all, and the live file and its write-ahead log are never read directly.
bool copySqliteDatabase(const QSqlDatabase &db, const QString &targetFile, QString *error);

} // namespace app
