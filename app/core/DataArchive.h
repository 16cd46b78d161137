#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace app {

class TDm;

// What an archive's screen shows while the archive is written or read.
// Every member may be left empty.
struct ArchiveProgress
{
    // A file of the archive starts: its bare name.
    std::function<void(const QString &file)> fileStarted = {};
    // The gauges, in percent: the current file and the whole archive.
    std::function<void(int filePercent, int wholePercent)> moved = {};
    // The written archive is being moved into place.
    std::function<void()> finishing = {};
};

// The folder of the daily archives: BackupPath, or the application folder's
// Backup when it is empty; created with its parents when missing. Empty,
// with the reason, when it cannot be created.
QString backupFolder(const QString &backupPath, QString *error);
// "Backup/Auto_YYYY-MM-DD.zip" of the application folder, the folder made
// when missing; empty with the reason when it cannot be.
QString safetyArchivePath(QString *error);

// The archive's entry of the database: the SQLite file's bare name, or
// "Kinetrum.pgdump", the server's dump.
QString databaseEntryName(const TDm *dm);
// Whether an archive entry or data-folder file is this program's database on
// either back end.
bool isDatabaseEntryName(const QString &name);

// Writes the club's data into the ZIP archive at archivePath (deflate): a
// consistent copy of the open database (SQLite: the online backup of the
// data module's connection; PostgreSQL: pg_dump in its custom format) and
// every other file directly inside the data folder, each under its bare
// name with its modification time. The archive is written under a
// temporary name beside archivePath and moved into place only when
// complete; an older file of that name goes to the desktop's trash first.
// files gets the names archived, in order. False, with the reason, when
// anything failed; then archivePath is as it was.
bool writeDataArchive(TDm *dm, const QString &archivePath, const ArchiveProgress &progress,
                      QStringList *files, QString *error);

// Why an archive cannot be restored; empty when it can.
enum class RestoreRefusal
{
    None,
    NotAnArchive,   // not a ZIP file, or damaged
    UnsafeName,     // an entry with a folder part, "..", an absolute path or a drive letter
    TooLarge,       // its contents would not fit, or expand far beyond the archive (a bomb)
    NotOurDatabase, // the database is not one of this program or fails its integrity check
    NewerDatabase,  // made by a newer program
    LegacyTables,   // Paradox table files of the old Windows program
    Unavailable,    // it cannot be checked or restored here: no staging folder, pg_restore missing
};

// Three outcomes besides success: a refusal (nothing changed, the data
// module open as before), a rollback (error and rolledBack: the previous data
// came back and the data module is open on it again), or error alone: the
// data module could not be opened on either and stays closed.
struct RestoreResult
{
    RestoreRefusal refusal = RestoreRefusal::None;
    QString error;     // the reason, fit for the operator's message
    QStringList files; // the names restored, in order
    bool rolledBack = false;
};

// Restores the archive into the club's data: checks it and unpacks it into
// a staging folder beside the data folder, checks the database there, and
// only then closes the data module's tables and connection, swaps the
// archive's files in (files not in the archive stay), reopens and upgrades
// the tables. When reopening fails the previous files come back and the
// data module is reopened on them. A refused archive changes nothing.
// On PostgreSQL the archive's dump is restored with pg_restore in one
// transaction, after the same checks.
RestoreResult restoreDataArchive(TDm *dm, const QString &archivePath, const ArchiveProgress &progress);

} // namespace app
