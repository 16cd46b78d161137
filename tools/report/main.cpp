/*
 * Writes one report of the viewer to a file or to standard output. Checks that need no data come
 * first, then the read-only connection is opened, and the result's columns are learnt from a trial
 * query, because --where and --sort name columns. The options go into a ReportState, from which
 * readReport prepares an ExportTable, and writeTable has it written. For most reports the table
 * holds a function that fetches the next row, so the rows are read during the writing and the
 * reader must live until that ends.
 */
#include "ReportOptions.h"
#include "SqliteRows.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/PrivateFiles.h"
#include "app/core/ReadOnlyDatabase.h"
#include "app/core/TableExport.h"
#include "reports/core/DailyRevenue.h"
#include "reports/core/ReportQuery.h"
#include "tools/support/ToolConsole.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

using namespace app;
using namespace reports;

namespace {
const QString Connection = QStringLiteral("report");
// The order matters: a format's position plus one is the filter index handed to exportTable and
// exportExtension, so txt is 1 and xlsx is 5. Moving an entry would pair a name with another
// format's writer.
const QStringList Formats{"txt", "csv", "htm", "rtf", "xlsx"};

void listReports()
{
    for (const ReportDef &def : reportCatalogue()) {
        QString title = def.title;
        QString asks;
        if (def.dialog == ReportDialog::ProgramAndPeriod) {
            title = "(프로그램)" + title;
            asks = "  [--program --from --to]";
        } else if (def.dialog == ReportDialog::Period) {
            asks = "  [--from --to]";
        }
        out() << def.code << "  " << title << asks << Qt::endl;
    }
}

QString programName(const QString &code)
{
    // A failed query, an unknown code and an empty name all give an empty string, which main takes
    // as "no such program".
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare("SELECT ProgramName FROM Program WHERE ProgramCode = ?");
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
}

// The result's columns as the viewer has them: from its first row, since a
// data file's sums have no declared type and take that of their values.
bool resultColumns(const ReportState &state, QList<ReportColumn> *columns, QString *error)
{
    // Conditions and sorting are left out on purpose: they are resolved against the columns found
    // here, and a condition that matches no row would leave no first row to take types from.
    // Period and program are kept, as the statement is built from them.
    ReportState bare;
    bare.code = state.code;
    bare.startDate = state.startDate;
    bare.endDate = state.endDate;
    bare.programCode = state.programCode;
    ReportStatement shape = reportStatement(bare, Clock::today());
    // Only the text is wrapped; the rest of the statement stays as built. One row is enough for
    // the types, and the subquery has an alias because some servers demand one.
    shape.sql = "SELECT * FROM (" + shape.sql + ") AS shape LIMIT 1";
    QSqlQuery q(QSqlDatabase::database(Connection));
    if (!openStatement(q, QSqlDatabase::database(Connection), shape, error))
        return false;
    *columns = reportColumns(state.code, q.record());
    return true;
}

// Where the rows are read from as the file is written: SQLite's own
// interface for a data file, QtSql for a server.
struct RowReader
{
    QSqlQuery query;
    SqliteRows sqlite;
    bool direct = false;
};

// The viewer's rows: its shown columns under their captions, every row,
// read as the file is written.
bool readReport(const ReportState &state, const QList<ReportColumn> &columns, RowReader &reader,
                ExportTable *table, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(Connection);
    // The daily revenue is not read through a report statement: its rows are computed at once and
    // stored in table->rows, and nextRow stays unset. columns is empty here, as main skips
    // resultColumns for this code.
    if (state.code == DailyRevenueCode) {
        QList<DailyRevenueRow> rows;
        if (!dailyRevenueRows(db, state.startDate, state.endDate, &rows, error))
            return false;
        for (const auto &[field, caption] : dailyRevenueCaptions()) {
            table->titles << caption;
            // Every column except the date counts as numeric.
            table->numeric << (field != "Gdate");
        }
        for (const DailyRevenueRow &row : rows)
            table->rows.append(row.values());
        return true;
    }
    // Holds the positions of the visible columns in the query's result. With three columns of
    // which the second is hidden it becomes 0, 2, and titles and numeric get two entries in the
    // same order, so values and captions stay aligned.
    QList<int> shown;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).hidden)
            continue;
        shown << int(i);
        table->titles << columns.at(i).caption;
        table->numeric << columns.at(i).numeric;
    }
    // Built from the full state, now with conditions and sorting. The positions in shown come from
    // the bare statement, so both must deliver their columns in the same order.
    const ReportStatement statement = reportStatement(state, Clock::today());
    reader.direct = db.driverName() == "QSQLITE";
    if (reader.direct) {
        if (!reader.sqlite.open(db, statement, error))
            return false;
        // shown is captured by copy because it ends with this function; reader is captured by
        // reference because it must keep its place in the result from row to row.
        table->nextRow = [&reader, shown](QVariantList *values, QString *failure) {
            return reader.sqlite.next(shown, values, failure);
        };
        return true;
    }
    // Has to be set before the query runs. QtSql then need not keep rows already passed, which
    // matters for a long report read just once from start to end.
    reader.query.setForwardOnly(true);
    if (!openStatement(reader.query, db, statement, error))
        return false;
    table->nextRow = [&reader, shown](QVariantList *values, QString *failure) {
        QSqlQuery &q = reader.query;
        if (!q.next()) {
            // next() returns false both at the end and on an error; only a valid lastError tells
            // them apart, and without this test a broken read would look like a complete report.
            if (q.lastError().isValid())
                *failure = q.lastError().text();
            return false;
        }
        // The values are appended without clearing the list, so it is expected to arrive empty.
        values->reserve(shown.size());
        for (const int i : shown)
            *values << q.value(i);
        return true;
    };
    return true;
}

// A real path goes straight to exportTable. Since that function writes to a named file, "-" takes
// a detour: the report is written into a temporary folder, read back and copied to standard
// output. The folder is removed when the function returns.
bool writeTable(const ExportTable &table, int filterIndex, const QString &output, QString *error)
{
    if (output != "-")
        return exportTable(table, filterIndex, output, error);
    QTemporaryDir folder;
    const QString file = folder.filePath("report." + exportExtension(filterIndex));
    if (!exportTable(table, filterIndex, file, error))
        return false;
    QFile written(file);
    QFile standardOutput;
    if (!written.open(QIODevice::ReadOnly) || !standardOutput.open(stdout, QIODevice::WriteOnly)) {
        *error = written.errorString();
        return false;
    }
    const QByteArray bytes = written.readAll();
    return standardOutput.write(bytes) == bytes.size() && standardOutput.flush();
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("kinetrum-report");
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QString(ForTheAdministrator) +
        "Writes a report of the \"보고서\" menu with the rows, captions and shown columns of the\n"
        "report viewer. It only reads the club's data, also while the desk is working.\n"
        "Exit status: 0 written, 1 the data could not be read or the file written, 2 bad options.");
    parser.addHelpOption();
    parser.addPositionalArgument("CODE", "The report's code (--list lists them).");
    const QList<QCommandLineOption> options{
        {"list", "Lists the reports' codes and titles."},
        appDirOption(),
        {"from", "First day of the period (default: the first of this month).", "YYYY-MM-DD"},
        {"to", "Last day of the period (default: the last of this month).", "YYYY-MM-DD"},
        {"program", "The program of report 205.", "CODE"},
        {"where", "A condition low <= column <= high; the column by field or caption. Repeatable.",
         "FIELD:LOW:HIGH"},
        {"sort", "Sorts by a column.", "FIELD[:asc|:desc]"},
        {"format", "txt, csv, htm, rtf or xlsx (default: the output's extension, else csv).", "FORMAT"},
        {{"o", "output"}, "The file to write; - or none for standard output.", "FILE"},
    };
    parser.addOptions(options);
    if (!parser.parse(QCoreApplication::arguments()))
        return complain(BadUsage, parser.errorText() + " (--help lists the options)");
    if (parser.isSet("help")) {
        out() << parser.helpText();
        return 0;
    }
    if (parser.isSet("list")) {
        listReports();
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return complain(BadUsage, "give one report code (--list lists them)");
    bool isNumber = false;
    // toInt gives 0 for text such as "abc", so the lookup may run with a meaningless code; the
    // test of isNumber below rejects that case whatever was found.
    const ReportDef *def = findReport(positional.first().toInt(&isNumber));
    if (!isNumber || !def)
        return complain(BadUsage, "no report has the code " + positional.first() + " (--list lists them)");

    // An explicit --format wins, then a known extension, then csv. "june.HTM" gives htm through
    // the lower-casing, while "june.dat" and "-" fall back to csv.
    const QString output = parser.isSet("output") ? parser.value("output") : QString("-");
    const QString suffix = QFileInfo(output).suffix().toLower();
    const QString format = parser.isSet("format")     ? parser.value("format").toLower()
                           : Formats.contains(suffix) ? suffix
                                                      : QString("csv");
    // indexOf returns -1 for an unknown format, so the sum is 0 exactly then. Only --format can
    // cause it, as the other two sources give names from the list.
    const int filterIndex = int(Formats.indexOf(format)) + 1;
    if (filterIndex == 0)
        return complain(BadUsage, "--format is one of " + Formats.join(", ") + ", not " + format);
    if (format == "xlsx" && output == "-")
        return complain(BadUsage, "an xlsx workbook needs --output FILE");

    ReportState state;
    state.code = def->code;
    if (def->dialog != ReportDialog::None) {
        const QDate today = Clock::today();
        // Each end has its own default, so --from alone runs to the end of the current month. A
        // --from in a later month is therefore refused below unless --to is given as well.
        state.startDate = parser.isSet("from") ? parser.value("from")
                                               : QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd");
        state.endDate = parser.isSet("to")
                            ? parser.value("to")
                            : QDate(today.year(), today.month(), today.daysInMonth()).toString("yyyy-MM-dd");
        for (const QString &date : {state.startDate, state.endDate})
            if (!ReportOptions::isDate(date))
                return complain(BadUsage, "not a date of the form YYYY-MM-DD: " + date);
        // Comparing texts is enough: with year, month and day in fixed widths, alphabetical order
        // is date order. It relies on isDate having passed both.
        if (state.startDate > state.endDate)
            return complain(BadUsage, "--from " + state.startDate + " is after --to " + state.endDate);
    } else if (parser.isSet("from") || parser.isSet("to")) {
        return complain(BadUsage, QString("report %1 has no period").arg(def->code));
    }
    const bool needsProgram = def->dialog == ReportDialog::ProgramAndPeriod;
    // Unequal means either a required program is missing or one was given to a report that takes
    // none; needsProgram then picks the message.
    if (needsProgram != parser.isSet("program"))
        return complain(BadUsage, needsProgram ? QString("report %1 needs --program CODE").arg(def->code)
                                               : QString("report %1 has no program").arg(def->code));
    if (!isListReport(def->code) && (parser.isSet("where") || parser.isSet("sort")))
        return complain(BadUsage,
                        QString("report %1 is a sum: --where and --sort do not apply to it").arg(def->code));

    const QString dir = appDir(parser);
    if (!QFileInfo(dir).isDir())
        return complain(Failed, "the application folder does not exist: " + dir);
    AppFolders::setAppDir(dir);
    keepClubFilesPrivate(readDatabaseAlias("Quorvel2").path);
    QString error;
    if (!openReadOnly(Connection, readDatabaseAlias("Quorvel2"), &error))
        return complain(Failed, error);

    // The first check of an option that needs the database, so it waits for the connection. It
    // also precedes resultColumns, which copies the program code into its trial query.
    if (needsProgram) {
        state.programCode = parser.value("program");
        state.programName = programName(state.programCode);
        if (state.programName.isEmpty())
            return complain(BadUsage, "no program has the code " + state.programCode);
    }
    QList<ReportColumn> columns;
    // The columns have to be known before the loop below, since putWhere and setSort look up the
    // name given by field or caption among them.
    if (def->code != DailyRevenueCode && !resultColumns(state, &columns, &error))
        return complain(Failed, reportTitle(state) + ": " + error);
    if (isListReport(def->code)) {
        // Each --where is added to the same state, so repeated conditions accumulate; the first
        // bad one ends the run before anything is written.
        for (const QString &where : parser.values("where"))
            if (!ReportOptions::putWhere(where, columns, state, &error))
                return complain(BadUsage, error);
        if (parser.isSet("sort") && !ReportOptions::setSort(parser.value("sort"), columns, state, &error))
            return complain(BadUsage, error);
    }
    ExportTable table;
    // The query is tied to the read-only connection opened above, and the SQLite side starts
    // without a statement; readReport decides which of the two is used.
    RowReader reader{QSqlQuery(QSqlDatabase::database(Connection)), {}, false};
    if (!readReport(state, columns, reader, &table, &error))
        return complain(Failed, reportTitle(state) + ": " + error);
    // Most rows are fetched only during this call, so a failure here can come from reading as well
    // as from writing.
    if (!writeTable(table, filterIndex, output, &error))
        return complain(Failed, error);
    return 0;
}
