// Importing the old program's data folder of a large club. "write" makes
// that folder from a club made by kinetrum_make_club (every table as a
// Paradox file, texts in code page 949); "import" times the import into a
// new SQLite application folder, in a process of its own so that its peak
// memory is the import's alone.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/LegacyImport.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/TableSetup.h"
#include "bench/startup/Console.h"
#include "tests/support/ParadoxFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace app;

namespace {
const QString SourceConnection = QStringLiteral("bench-club");
const QString TargetConnection = QStringLiteral("bench-import");
// Korean texts fill two bytes a character; 16 KB blocks keep 3,000,000 visits within the block count.
constexpr int BytesPerCharacter = 2;
constexpr int BlockKilobytes = 16;

// Copies the club table by table, with Schema::tables() deciding which tables, which columns and
// which file names. The first error ends the copy and leaves the files written so far in place.
int writeFolder(const QString &clubFolder, const QString &legacyFolder)
{
    QSqlDatabase club = QSqlDatabase::addDatabase("QSQLITE", SourceConnection);
    // The club's database is looked for in the Data folder below the folder given.
    club.setDatabaseName(SqlConnection::databaseFile(clubFolder + "/Data"));
    // Keeps the source club unchanged, and makes a missing file an error where SQLite would
    // otherwise create an empty database.
    club.setConnectOptions("QSQLITE_OPEN_READONLY");
    if (!club.open())
        return fail(club.lastError().text());
    QDir().mkpath(legacyFolder);
    QElapsedTimer timer;
    timer.start();
    for (const TableDef &table : Schema::tables()) {
        QStringList columns;
        for (const FieldDef &field : table.fields)
            columns << Schema::sqlName(field.name);
        QSqlQuery q(club);
        // Must be set before exec(). Without it Qt keeps the rows already read, and a table of
        // 3,000,000 visits would pile up in memory.
        q.setForwardOnly(true);
        // Sorts by the first selected column, which is the first field of the table's definition.
        if (!q.exec("SELECT " + columns.join(", ") + " FROM " + Schema::sqlName(table.name) + " ORDER BY 1"))
            return fail(table.name + ": " + q.lastError().text());
        ParadoxWriter writer;
        if (!writer.create(legacyFolder + '/' + table.fileName,
                           ParadoxWriter::fieldsOf(table, BytesPerCharacter), BlockKilobytes))
            return fail(table.fileName + ": " + writer.error());
        qint64 rows = 0;
        QVariantList row;
        while (q.next()) {
            row.clear();
            // Values are handed over by position, in the order of table.fields, from which the
            // writer's fields are made as well.
            for (int i = 0; i < columns.size(); ++i)
                row << q.value(i);
            // rows counts the rows already accepted, so the one that failed is rows + 1.
            if (!writer.add(row))
                return fail(QString("%1 row %2: %3").arg(table.fileName).arg(rows + 1).arg(writer.error()));
            ++rows;
        }
        // Closing can fail too, so a table is reported as written only after this check.
        if (!writer.close())
            return fail(table.fileName + ": " + writer.error());
        out() << QString("%1 %2 rows").arg(table.fileName, -16).arg(rows, 9) << Qt::endl;
    }
    out() << QString("written in %1 s").arg(timer.elapsed() / 1000.0, 0, 'f', 1) << Qt::endl;
    return 0;
}

// Times a single import into a new application folder and fails if the import does or if the
// member sums differ afterwards.
int import(const QString &legacyFolder)
{
    // The folder and its contents are deleted when this function returns, so each run starts from
    // empty tables and leaves nothing behind.
    QTemporaryDir app;
    AppFolders::setAppDir(app.path());
    const QString made = CreateTables();
    // UpgradeTables() is called only if CreateTables() gave no reason for a failure.
    if (!made.isEmpty() || !UpgradeTables().isEmpty())
        return fail("the tables could not be made: " + made);
    QString error;
    if (!SqlConnection::open(TargetConnection, readDatabaseAlias("Quorvel2"), &error))
        return fail(error);
    // Taken after the tables are made and the connection is open. A peak never falls, so the later
    // figure can only be equal or higher, and the difference is what the import added.
    const long baseKb = peakKb();
    const LegacyImport::Target target{TargetConnection, AppFolders::appFile("Images"),
                                      AppFolders::settingsPath()};
    LegacyImport::Report report;
    QElapsedTimer timer;
    timer.start();
    const bool imported = LegacyImport::importLegacy(legacyFolder, target, {}, {}, &report, &error);
    // Read right after the import, so that adding up and printing the report do not count towards
    // the time.
    const double seconds = timer.elapsed() / 1000.0;
    if (!imported)
        return fail(error);
    // Adds up the rows written over all tables; 4,400,000 rows in 88 s would be shown as 50000
    // rows/s.
    qint64 rows = 0;
    for (const LegacyImport::TableCount &count : report.tables)
        rows += count.written;
    out() << LegacyImport::reportLines(report).join('\n') << Qt::endl << Qt::endl;
    out() << QString("imported %1 rows in %2 s (%3 rows/s)")
                 .arg(rows)
                 .arg(seconds, 0, 'f', 1)
                 .arg(rows / seconds, 0, 'f', 0)
          << Qt::endl;
    // Whole megabytes, rounded down: 153700 KB is shown as 150 MB.
    out() << QString("peak memory %1 MB (before the import %2 MB)").arg(peakKb() / 1024).arg(baseKb / 1024)
          << Qt::endl;
    SqlConnection::close(TargetConnection);
    // Differing sums give a failing exit code even though the import itself went through; the
    // report is already printed by then, so the figures can be compared.
    return report.sumsAgree() ? 0 : fail("the member sums differ");
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("bench_legacy_import");
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    // The number of arguments is checked along with the word, so a missing or extra folder leads
    // to the usage text.
    if (arguments.size() == 3 && arguments[0] == "write")
        return writeFolder(arguments[1], arguments[2]);
    if (arguments.size() == 2 && arguments[0] == "import")
        return import(arguments[1]);
    return fail("usage: bench_legacy_import write CLUB_FOLDER LEGACY_FOLDER | import LEGACY_FOLDER");
}
