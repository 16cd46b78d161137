/*
 * Fills the club's database from the old program's data, or replaces what it holds. main settles
 * the options and the folder, brings the tables up to date, asks whether members are already
 * stored, and only then hands source and target to LegacyImport. Stored members need --replace,
 * and their archive must have been written before the import starts. The exit status follows both
 * the import itself and the comparison of the member sums.
 */
#include "app/core/AppFolders.h"
#include "app/core/DataArchive.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/LegacyImport.h"
#include "app/core/PrivateFiles.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "tools/support/ToolConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace app;

namespace {
const QString Connection = QStringLiteral("kinetrum-import");

// The club's data as it is now, in the day's safety archive, before anything is replaced.
bool writeSafetyArchive(QString *error)
{
    TDm dm;
    if (!dm.DataModuleCreate(error))
        return false;
    // An empty path counts as a failure: && then skips the write, and error keeps the reason given
    // for the path.
    const QString archive = safetyArchivePath(error);
    QStringList files;
    const bool written = !archive.isEmpty() && writeDataArchive(&dm, archive, {}, &files, error);
    // Runs whether or not the archive was written, so a data module that was created is also
    // destroyed before the import begins.
    dm.DataModuleDestroy();
    if (written)
        out() << "백업: " << archive << Qt::endl;
    return written;
}

// Ties the named connection to a scope: main has several returns after opening it, and the
// destructor closes it on each of them, also when open failed. Being declared after the
// application object, it is destroyed before it.
class Database
{
public:
    ~Database() { SqlConnection::close(Connection); }
    bool open(QString *error)
    {
        return SqlConnection::open(Connection, readDatabaseAlias("Quorvel2"), error);
    }
};
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("kinetrum-import");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(ForTheAdministrator) +
        "Imports a club's data from the old Windows program: its data folder of Paradox tables, or a\n"
        "backup ZIP of that folder, with the member photos of its Images folder and the settings of its\n"
        "Kinetrum.ini, into the database of the application folder's alias, in one transaction.\n"
        "A database that holds members is refused unless --replace is given; then the day's safety\n"
        "backup archive is written first and every row is replaced.\n"
        "Exit status: 0 imported and the member sums agree, 1 refused or failed, 2 bad options.");
    parser.addHelpOption();
    parser.addPositionalArgument("LEGACY_FOLDER_OR_ZIP", "The old data folder, or its backup ZIP archive.");
    const QCommandLineOption replaceOption("replace",
                                           "Replace the members and every other row the database holds.");
    parser.addOption(appDirOption());
    parser.addOption(replaceOption);
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(BadUsage, parser.errorText() + " (--help lists the options)");
    if (parser.isSet("help")) {
        out() << parser.helpText();
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return complain(BadUsage, "give one LEGACY_FOLDER_OR_ZIP (--help lists the options)");
    const QString source = parser.positionalArguments().first();
    const QString dir = appDir(parser);
    if (!QFileInfo(dir).isDir())
        return complain(Failed, "the application folder does not exist: " + dir);
    AppFolders::setAppDir(dir);
    keepClubFilesPrivate(readDatabaseAlias("Quorvel2").path);
    if (!LegacyImport::isLegacySource(source))
        return complain(Failed, "no table files of the old program in " + source);

    // Both calls answer with an error text that is empty on success. The upgrade runs only when
    // creation succeeded, and upgraded carries on whichever text came first, so one test covers
    // both steps. They come before holdsMembers, which needs tables to look into.
    const QString made = CreateTables();
    const QString upgraded = made.isEmpty() ? UpgradeTables() : made;
    if (!upgraded.isEmpty())
        return complain(Failed, upgraded);
    Database database;
    QString error;
    bool holds = false;
    // The || keeps holdsMembers from asking a connection that did not open; either failure leaves
    // its text in error.
    if (!database.open(&error) || !LegacyImport::holdsMembers(Connection, &holds, &error))
        return complain(Failed, error);
    const bool replace = parser.isSet(replaceOption);
    if (holds && !replace)
        return complain(Failed, "the database already holds members; nothing was imported. "
                                "--replace replaces them after writing a backup archive.");
    // The archive depends on what the database holds, not on the option: --replace on a database
    // without members writes none. A failed archive ends the run while the old rows are still in
    // place.
    if (holds && !writeSafetyArchive(&error))
        return complain(Failed, "the backup archive could not be written; nothing was imported: " + error);

    const LegacyImport::Target target{Connection,
                                      AppFolders::photoFolderFor(readDatabaseAlias("Quorvel2").path),
                                      AppFolders::settingsPath()};
    int shown = -1;
    // A call with a text prints the text; one without prints the percentage when it enters another
    // tenth. After 34, a 39 prints nothing and a 41 prints "41%". Calls with a text move shown
    // too, so they count for the next comparison.
    const auto progress = [&](int percent, const QString &line) {
        if (!line.isEmpty())
            out() << line << Qt::endl;
        else if (percent / 10 != shown / 10)
            out() << percent << "%" << Qt::endl;
        shown = percent;
    };
    LegacyImport::Report report;
    if (!LegacyImport::importLegacy(source, target, {replace}, progress, &report, &error))
        return complain(Failed, error + "\nnothing was imported.");
    out() << Qt::endl << LegacyImport::reportLines(report).join('\n') << Qt::endl;
    // Differing sums give status 1 although the import succeeded; nothing is undone here, and the
    // report printed above shows the figures.
    return report.sumsAgree() ? 0 : Failed;
}
