/*
 * Turns the command line into one export of the club's database, as a workbook or as a folder of
 * CSV files. main settles the options first, then sets the application folder, opens a read-only
 * connection and passes its name to DataExport with a progress callback. A success flag, an error
 * text and a summary come back and decide the closing line and the exit status.
 */
#include "app/core/AppFolders.h"
#include "app/core/DataExport.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/PrivateFiles.h"
#include "app/core/ReadOnlyDatabase.h"
#include "app/core/SqlConnection.h"
#include "tools/support/ToolConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace app;

namespace {
const QString Connection = QStringLiteral("kinetrum-export");

// A line when a table starts and at every tenth of all rows.
DataExport::Progress progressLines()
{
    // The state lives in the returned lambda, so each call of progressLines starts afresh.
    // Starting at -1 makes the first call print even at 0 percent with an empty table name.
    return [shownTable = QString(), shownTenth = -1](int percent, const QString &table) mutable {
        // Integer division gives the tenth: 34 and 39 percent of one table both give 3, so the
        // second stays silent, while 40 gives 4 and prints.
        if (table == shownTable && percent / 10 == shownTenth)
            return;
        shownTable = table;
        shownTenth = percent / 10;
        out() << QString("%1%  %2").arg(percent, 3).arg(table.isEmpty() ? "finishing the file" : table)
              << Qt::endl;
    };
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("kinetrum-export");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(ForTheAdministrator) +
        "Writes every table of the club's database (the application folder's alias) to one Excel\n"
        "workbook, a sheet per table, or to a new or empty folder of UTF-8 CSV files, one per table.\n"
        "The data are only read. Nothing half-written is left behind on a failure.\n"
        "Exit status: 0 written, 1 refused or failed, 2 bad options.");
    parser.addHelpOption();
    const QCommandLineOption workbookOption("xlsx", "The workbook to write; an older file is replaced.",
                                            "FILE");
    const QCommandLineOption csvOption("csv", "The folder to write the CSV files into: new or empty.",
                                       "FOLDER");
    parser.addOption(appDirOption());
    parser.addOption(workbookOption);
    parser.addOption(csvOption);
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(BadUsage, parser.errorText() + " (--help lists the options)");
    if (parser.isSet("help")) {
        out() << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return complain(BadUsage, "unexpected argument: " + parser.positionalArguments().first());
    const bool toWorkbook = parser.isSet(workbookOption);
    const QString target = parser.value(toWorkbook ? workbookOption : csvOption);
    // Equal flags mean that both options were given or neither, and both cases are refused. With
    // --csv alone the sides are false and true, so just an empty target can still stop it.
    if (toWorkbook == parser.isSet(csvOption) || target.isEmpty())
        return complain(BadUsage, "give either --xlsx FILE or --csv FOLDER (--help lists the options)");
    const QString dir = appDir(parser);
    if (!QFileInfo(dir).isDir())
        return complain(Failed, "the application folder does not exist: " + dir);
    // Set before the alias is read, since readDatabaseAlias gets the alias's name and no folder.
    AppFolders::setAppDir(dir);
    keepClubFilesPrivate(readDatabaseAlias("Quorvel2").path);

    QString error;
    DataExport::Summary summary;
    bool exported = openReadOnly(Connection, readDatabaseAlias("Quorvel2"), &error);
    if (exported)
        exported = toWorkbook
                       ? DataExport::toWorkbook(Connection, target, progressLines(), &summary, &error)
                       : DataExport::toCsvFolder(Connection, target, progressLines(), &summary, &error);
    // Reached after success and failure alike; error is a string of its own, so its text survives
    // for the message below.
    SqlConnection::close(Connection);
    if (!exported)
        return complain(Failed, error);
    out() << QString("%1 tables, %2 rows written to %3").arg(summary.tables).arg(summary.rows).arg(target)
          << Qt::endl;
    return 0;
}
