#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// Brings a club's data over from the old Windows program: its data folder of
// Paradox tables (or a backup ZIP of that folder made by the old program),
// the member photos of its photo folder and the settings of its Kinetrum.ini.
namespace LegacyImport {

// Where the imported data goes.
struct Target
{
    QString connection;  // an open connection on the club's database (tables made and upgraded)
    QString photoFolder; // this installation's photo folder
    QString iniPath;     // this installation's Kinetrum.ini
};

struct Options
{
    // The database may hold members; they are all replaced (the caller has
    // asked and made a backup archive first). Without it such a database is refused.
    bool replaceExisting = false;
};

// One legacy table's outcome.
struct TableCount
{
    QString table; // the SQL table name, e.g. "Gomast"
    QString file;  // the file found, e.g. "GOMAST.DB"; empty when absent
    qint64 read = 0;
    qint64 written = 0;
};

struct MemberSums
{
    double outPay = 0;
    double miPay = 0;
    double bonusJanPay = 0;
};

struct Report
{
    QList<TableCount> tables; // in the schema's order, absent ones included
    MemberSums before;        // summed over the legacy member rows as read
    MemberSums after;         // summed from the database after the commit
    int photosCopied = 0;
    QStringList photosMissing; // member numbers whose photo file was not found
    QStringList settings;      // "SMTP/0", ... the settings brought over
    QStringList notes;         // absent tables, hashed passwords, a unique guard kept plain, ...
    bool sumsAgree() const;
};

// percent of all legacy rows done (0..100), and a line for the log when not empty.
using Progress = std::function<void(int percent, const QString &line)>;

// True, in *holds, when the target database has rows in Gomast.
bool holdsMembers(const QString &connection, bool *holds, QString *error);

// True when the folder or ZIP archive holds Paradox table files of the old program.
bool isLegacySource(const QString &folderOrZip);

// Reads every described table present in the legacy folder or ZIP archive
// and writes it into the target in one transaction, then copies the photos
// and the settings. On any refusal (a damaged table, an unknown field, a
// text that does not decode, a missing member table or memo file) nothing
// is changed and *error names the table and row. Absent tables are noted and skipped.
bool importLegacy(const QString &folderOrZip, const Target &target, const Options &options,
                  const Progress &progress, Report *report, QString *error);

// The report as lines for the screen and the command: per table rows read and
// written, the member sums before and after, photos, settings, notes.
QStringList reportLines(const Report &report);

} // namespace LegacyImport

} // namespace app
