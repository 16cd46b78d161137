/*
 * Copies a SQLite data folder into the database of the application's alias and then checks the
 * result. main keeps no connection of its own: DataCopy gets the source folder and works on the
 * target once the application folder is set. The copy and the check are separate steps, so status
 * 1 can also mean that the rows were copied but the check failed.
 */
#include "app/core/AppFolders.h"
#include "app/core/DataCopy.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/PrivateFiles.h"
#include "tools/support/ToolConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

using namespace app;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("kinetrum-move-data");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(ForTheAdministrator) +
        "Copies every table and row of a SQLite data folder into the database of the application\n"
        "folder's alias (Aliases.ini [Quorvel2], normally a PostgreSQL server), keeping the row keys,\n"
        "in one transaction. The target must be new and empty; the source is only read. Afterwards\n"
        "it compares the row count and the sum of every number field of each table.\n"
        "Exit status: 0 copied and checked, 1 refused, failed or the check differs, 2 bad options.");
    parser.addHelpOption();
    const QCommandLineOption fromOption("from", "The data folder to copy: the folder holding Kinetrum.db.",
                                        "DATA_FOLDER");
    parser.addOption(appDirOption());
    parser.addOption(fromOption);
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(BadUsage, parser.errorText() + " (--help lists the options)");
    if (parser.isSet("help")) {
        out() << parser.helpText();
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return complain(BadUsage, "unexpected argument: " + parser.positionalArguments().first());
    // An empty value, as in --from "", is refused like a missing option, so DataCopy is not called
    // with an empty folder name.
    if (!parser.isSet(fromOption) || parser.value(fromOption).isEmpty())
        return complain(BadUsage, "--from DATA_FOLDER is required (--help lists the options)");
    const QString dir = appDir(parser);
    if (!QFileInfo(dir).isDir())
        return complain(Failed, "the application folder does not exist: " + dir);
    // DataCopy::copyFolder is given the source alone; the target follows from the folder set here,
    // so this has to come before the copy.
    AppFolders::setAppDir(dir);
    keepClubFilesPrivate(readDatabaseAlias("Quorvel2").path);

    QString error;
    const auto progress = [](const QString &line) { out() << line << Qt::endl; };
    if (!DataCopy::copyFolder(parser.value(fromOption), progress, &error))
        return complain(Failed, error);
    QList<DataCopy::Figure> figures;
    // Runs after copyFolder has returned and reads the same source folder again. The message
    // begins with "copied" because a failure here concerns the check, not the copy.
    if (!DataCopy::compare(parser.value(fromOption), &figures, &error))
        return complain(Failed, "copied, but the check could not read: " + error);
    // The figures are printed before they are judged, so the administrator sees them for a
    // differing table too.
    out() << Qt::endl << DataCopy::figureLines(figures).join('\n') << Qt::endl;
    const QStringList differences = DataCopy::differences(figures);
    // An empty list means agreement. Otherwise the names are joined into a single message and the
    // status is 1; the rows copied stay in the target.
    if (!differences.isEmpty())
        return complain(Failed, "the target differs from the source in: " + differences.join(", "));
    out() << "Every table agrees." << Qt::endl;
    return 0;
}
