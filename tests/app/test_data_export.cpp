/*
 * Checks the export of the whole database to an Excel workbook and to a folder of CSV files,
 * called directly, from the export screen and from the command-line program. A test starts with
 * tables filled over the Fixture connection, while the direct exports read over a second,
 * read-only one. What was written is parsed again and compared cell by cell with storedTables(),
 * which queries the database itself and so does not depend on the exporter. Further tests cover
 * tables split over several sheets, refused targets and what may be left on disk after them.
 */
#include "app/core/DataExport.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/ReadOnlyDatabase.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/ui/TFrmExport.h"
#include "tests/support/CsvReader.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WorkbookReader.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

namespace {
const QString Fixture = QStringLiteral("fixture");
const QString Reader = QStringLiteral("export-reader");
// More than two sheets' worth at the 200 records a sheet that longTableGoesOnToMoreSheets()
// allows; changing it changes the sheet names expected there.
constexpr int Visits = 500;

// Binds by position and reports failure to the caller, so that init() stops the test when the
// fixture could not be filled. The SQL and the driver's message go to the log.
bool run(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(Fixture));
    q.prepare(sql);
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    if (q.exec())
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

// A small club: Korean texts, fractional, negative, large and whole numbers,
// empty numbers and texts, dates, logicals, texts that need quoting.
bool fillClub()
{
    // An invalid QVariant is bound as SQL NULL. It is kept apart from the empty text given as the
    // second member's Memo, since the two take different paths in compareField().
    const QVariant null;
    bool filled =
        run("INSERT INTO Gomast (Gono, Name, Nai, OutPay, MiPay, TotalPay, FirstDate, Memo, Juso11) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"00001", "홍길동", 35, 150000.5, -2500.25, 9876543210.75, "2024-03-15",
             "첫줄\r\n둘째줄, \"따옴표\"", null}) &&
        run("INSERT INTO Gomast (Gono, Name, Nai, OutPay, MiPay, FirstDate, Memo) VALUES (?, ?, ?, ?, ?, ?, "
            "?)",
            {"00002", "김영희", null, 0.1 + 0.2, 1e-7, "2023-12-31", ""}) &&
        run("INSERT INTO Raca (RacaNo, Gono, Name, sDate, Pay, Status) VALUES (?, ?, ?, ?, ?, ?)",
            {7, "00001", "홍길동", "2024-01-01", 30000, 1}) &&
        run("INSERT INTO Raca (RacaNo, Pay, Status) VALUES (?, ?, ?)", {8, null, 0});
    // Incount numbers the visits from 1, which lets a later test spot a lost or repeated row. The
    // hours run from 06:00 to 22:00 and start again: i = 16 gives 22:00, i = 17 gives 06:00. The
    // loop ends at the first insert that fails.
    for (int i = 0; filled && i < Visits; ++i)
        filled = run(
            "INSERT INTO Visit (Gono, Name, Incount, InDate, InTime) VALUES (?, ?, ?, ?, ?)",
            {"00001", "홍길동", i + 1, "2024-03-15", QString("%1:00").arg(6 + i % 17, 2, 10, QChar('0'))});
    return filled;
}

// Logicals count as numbers here, so they are expected as number cells in a workbook and as digits
// in a CSV file.
bool isNumber(const FieldDef &field)
{
    return field.isNumeric() || field.type == FieldType::Logical;
}

// The tables the database holds, in the described order, each with its rows.
struct StoredTable
{
    // Points into the list of Schema::tables() and owns nothing, so that list has to outlive this
    // struct.
    const TableDef *table = nullptr;
    QList<QVariantList> rows;
};

// The expected content for the read-back tests. Columns follow the described field order and rows
// the key field, because the comparisons match both by position; an export in another order would
// fail.
QList<StoredTable> storedTables()
{
    QList<StoredTable> tables;
    for (const TableDef &table : Schema::tables()) {
        QStringList columns;
        for (const FieldDef &field : table.fields)
            columns << Schema::sqlName(field.name);
        QSqlQuery q(QSqlDatabase::database(Fixture));
        // A described table that cannot be queried is left out, so the export is expected to have
        // no sheet or file for it either.
        if (!q.exec("SELECT " + columns.join(", ") + " FROM " + Schema::sqlName(table.name) + " ORDER BY " +
                    Schema::sqlName(table.keyField())))
            continue;
        StoredTable stored{&table, {}};
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < columns.size(); ++i)
                row << q.value(i);
            stored.rows << row;
        }
        tables << stored;
    }
    return tables;
}

QStringList fieldNames(const TableDef &table)
{
    QStringList names;
    for (const FieldDef &field : table.fields)
        names << field.name;
    return names;
}

// A workbook cell as it must read: a number cell holding the stored number
// to the 16 significant digits libxlsxwriter writes, a text cell holding the
// text, no cell for an empty value.
void compareCell(const FieldDef &field, const QVariant &stored, const QVariant &cell, const QString &where)
{
    // NULL and the empty text both have to give no cell at all. A stored zero has the text "0" and
    // goes on to the number check.
    if (stored.isNull() || stored.toString().isEmpty()) {
        QVERIFY2(!cell.isValid(), qPrintable(where));
    } else if (isNumber(field)) {
        QVERIFY2(cell.typeId() == QMetaType::Double, qPrintable(where));
        // The stored number is cut to the same 16 digits before comparing: 0.30000000000000004
        // becomes 0.3.
        QCOMPARE(cell.toDouble(), QString::number(stored.toDouble(), 'g', 16).toDouble());
    } else {
        QVERIFY2(cell.typeId() == QMetaType::QString, qPrintable(where));
        QCOMPARE(cell.toString(), stored.toString());
    }
}

// A CSV field as it must read: a number's text reads back as the very number.
void compareField(const FieldDef &field, const QVariant &stored, const QString &text, const QString &where)
{
    if (stored.isNull()) {
        QVERIFY2(text.isEmpty(), qPrintable(where));
    } else if (isNumber(field)) {
        bool ok = false;
        QCOMPARE(text.toDouble(&ok), stored.toDouble());
        QVERIFY2(ok && !text.endsWith(".0"), qPrintable(where + ": " + text));
    } else {
        QCOMPARE(text, stored.toString());
    }
}

// A file that cannot be opened reads as empty. The callers look for a byte order mark or a known
// text, so a missing file still fails their checks.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden entries are listed too, so that a temporary file or folder with a dotted name would be
// noticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

struct ProgressCall
{
    int percent = 0;
    QString table;
};
} // namespace

class TestDataExport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The order matters: the tables must exist before the first connection fills them, and the
        // read-only connection could not add the rows itself.
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->prepareTables());
        QString error;
        QVERIFY2(SqlConnection::open(Fixture, readDatabaseAlias("Quorvel2"), &error), qPrintable(error));
        QVERIFY(fillClub());
        QVERIFY2(openReadOnly(Reader, readDatabaseAlias("Quorvel2"), &error), qPrintable(error));
    }
    void cleanup()
    {
        // Both connections are closed before the test folder is let go, so that neither is still
        // open when the next test opens the same names.
        SqlConnection::close(Reader);
        SqlConnection::close(Fixture);
        m_dir.reset();
    }

    void workbookReadsBackAsStored()
    {
        const QString path = m_dir->file("club.xlsx");
        QList<ProgressCall> calls;
        DataExport::Summary summary;
        QString error;
        QVERIFY2(DataExport::toWorkbook(
                     Reader, path,
                     [&](int percent, const QString &table) {
                         calls << ProgressCall{percent, table};
                     },
                     &summary, &error),
                 qPrintable(error));
        QList<WorkbookSheet> sheets;
        QVERIFY2(readWorkbook(path, &sheets, &error), qPrintable(error));
        const QList<StoredTable> tables = storedTables();
        // With the default sheet size each table fits on one sheet, so sheets and tables pair up
        // by index.
        QCOMPARE(sheets.size(), tables.size());
        qint64 rows = 0;
        for (int t = 0; t < tables.size(); ++t) {
            const TableDef &table = *tables[t].table;
            const WorkbookSheet &sheet = sheets[t];
            QCOMPARE(sheet.name, table.name);
            // One more than the records, for the heading in row 0; record r is therefore found in
            // sheet row r + 1.
            QCOMPARE(sheet.rows.size(), tables[t].rows.size() + 1);
            QVariantList heading;
            for (const QString &name : fieldNames(table))
                heading << name;
            QCOMPARE(sheet.rows.first(), heading);
            // value(c) gives an invalid QVariant past the end of a row, so a sheet row that stops
            // early counts as having empty cells there.
            for (int r = 0; r < tables[t].rows.size(); ++r)
                for (int c = 0; c < table.fields.size(); ++c)
                    compareCell(table.fields[c], tables[t].rows[r][c], sheet.rows[r + 1].value(c),
                                QString("%1 row %2 %3").arg(table.name).arg(r + 1).arg(table.fields[c].name));
            rows += tables[t].rows.size();
        }
        QCOMPARE(summary.tables, int(tables.size()));
        QCOMPARE(summary.rows, rows);

        // A bar's worth of calls, rising to the finishing step.
        QVERIFY(calls.size() <= 101 + tables.size());
        for (int i = 1; i < calls.size(); ++i)
            QVERIFY(calls[i].percent >= calls[i - 1].percent);
        QCOMPARE(calls.last().percent, 100);
        QVERIFY(calls.last().table.isEmpty());
        QVERIFY(std::any_of(calls.begin(), calls.end(),
                            [](const ProgressCall &c) { return c.table == "Visit"; }));
    }

    void csvFolderReadsBackAsStored()
    {
        const QString folder = m_dir->file("csv");
        DataExport::Summary summary;
        QString error;
        // The folder does not exist yet, so the export has to create it. The empty braces stand
        // for no progress function.
        QVERIFY2(DataExport::toCsvFolder(Reader, folder, {}, &summary, &error), qPrintable(error));
        const QList<StoredTable> tables = storedTables();
        QStringList expectedFiles;
        for (const StoredTable &stored : tables)
            expectedFiles << stored.table->name + ".csv";
        expectedFiles.sort();
        // The whole listing is compared, not just the expected names, so a stray file beside the
        // CSV files fails as well.
        QCOMPARE(entries(folder), expectedFiles);
        QCOMPARE(summary.tables, int(tables.size()));
        for (const StoredTable &stored : tables) {
            const TableDef &table = *stored.table;
            const QByteArray bytes = readFile(folder + '/' + table.name + ".csv");
            QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"),
                     qPrintable(table.name)); // Excel then reads it as UTF-8
            QList<QStringList> records;
            QVERIFY2(readCsv(bytes, &records), qPrintable(table.name));
            QCOMPARE(records.size(), stored.rows.size() + 1);
            QCOMPARE(records.first(), fieldNames(table));
            for (int r = 0; r < stored.rows.size(); ++r) {
                // The field count is checked first because the loop indexes the record directly. A
                // comma or line break in a badly quoted Memo would split it and change that count.
                QCOMPARE(records[r + 1].size(), table.fields.size());
                for (int c = 0; c < table.fields.size(); ++c)
                    compareField(
                        table.fields[c], stored.rows[r][c], records[r + 1][c],
                        QString("%1 row %2 %3").arg(table.name).arg(r + 1).arg(table.fields[c].name));
            }
        }
    }

    void longTableGoesOnToMoreSheets()
    {
        const QString path = m_dir->file("club.xlsx");
        DataExport::Summary summary;
        QString error;
        // 200 rows and the heading a sheet: the visits take three sheets.
        QVERIFY2(DataExport::toWorkbook(Reader, path, {}, &summary, &error, 201), qPrintable(error));
        QList<WorkbookSheet> sheets;
        QVERIFY2(readWorkbook(path, &sheets, &error), qPrintable(error));
        QList<QVariantList> visits;
        QStringList names;
        for (const WorkbookSheet &sheet : sheets) {
            if (!sheet.name.startsWith("Visit"))
                continue;
            names << sheet.name;
            // The heading has to be repeated on each of the sheets. It is then dropped, so that
            // the records join into one list.
            QCOMPARE(sheet.rows.first().first().toString(), "No");
            visits << sheet.rows.mid(1);
        }
        QCOMPARE(names, (QStringList{"Visit", "Visit (2)", "Visit (3)"}));
        QCOMPARE(visits.size(), Visits);
        for (int i = 0; i < Visits; ++i)
            QCOMPARE(visits[i].value(3).toDouble(), double(i + 1)); // Incount, in the order of the key
    }

    // Each reason is a part of the message, enough to tell which refusal was met. The targets are
    // made by the test itself: "filled" is a folder with a file in it, "plain" is a file.
    void refusalsLeaveNothingBehind_data()
    {
        QTest::addColumn<bool>("workbook");
        QTest::addColumn<QString>("target"); // under the test folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("CSV folder not empty") << false << "filled"
                                              << "폴더가 비어 있지 않습니다";
        QTest::newRow("CSV folder where a file is") << false << "plain"
                                                    << "같은 이름의 파일이 있어";
        QTest::newRow("CSV folder under a file") << false << "plain/csv"
                                                 << "폴더가 없습니다";
        QTest::newRow("workbook under a file") << true << "plain/club.xlsx"
                                               << "파일을 저장할 수 없습니다";
    }
    void refusalsLeaveNothingBehind()
    {
        QFETCH(bool, workbook);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        // A plain file where a folder is needed: no one, root included, can write there.
        m_dir->writeFile("plain", "a file");
        QVERIFY(QDir(m_dir->path()).mkdir("filled"));
        m_dir->writeFile("filled/notes.txt", "kept");
        // Listed after the test has made its own files, so any difference at the end comes from
        // the export.
        const QStringList before = entries(m_dir->path());
        const QString path = m_dir->file(target);
        DataExport::Summary summary;
        QString error;
        const bool written = workbook ? DataExport::toWorkbook(Reader, path, {}, &summary, &error)
                                      : DataExport::toCsvFolder(Reader, path, {}, &summary, &error);
        QVERIFY(!written);
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(entries(m_dir->path()), before);
        // The listing above does not look into folders, so the content of the filled one and of
        // the plain file is checked separately.
        QCOMPARE(entries(m_dir->file("filled")), QStringList{"notes.txt"});
        QCOMPARE(readFile(m_dir->file("plain")), QByteArray("a file"));
    }

    void emptyFolderIsFilled()
    {
        const QString folder = m_dir->file("empty");
        QVERIFY(QDir(m_dir->path()).mkdir("empty"));
        DataExport::Summary summary;
        QString error;
        // The slash at the end is deliberate: the path must work when given that way too.
        QVERIFY2(DataExport::toCsvFolder(Reader, folder + '/', {}, &summary, &error), qPrintable(error));
        QVERIFY(entries(folder).contains("Gomast.csv"));
        // The filter keeps names that contain "empty", so a sibling folder named after the target
        // would show up here.
        QCOMPARE(entries(m_dir->path()).filter("empty"), QStringList{"empty"}); // no staging folder left
    }

    void screenExportsWithTheKeyboard()
    {
        ScriptedMessages messages;
        TFrmExport screen;
        showActive(&screen);
        // Four Tab presses from the format box give five names, the start included.
        QCOMPARE(focusOrder(&screen, "cmbFormat", 4, Qt::Key_Tab),
                 (QStringList{"cmbFormat", "edtPath", "btnBrowse", "btnExport", "btnClose"}));
        QCOMPARE(screen.edtPath->accessibleName(), "저장 위치");
        QCOMPARE(screen.cmbFormat->accessibleName(), "형식");

        // The CSV format chosen with the arrow key drops the workbook's extension.
        screen.edtPath->setText(m_dir->file("내보내기.xlsx"));
        screen.cmbFormat->setFocus();
        QTest::keyClick(screen.cmbFormat, Qt::Key_Down);
        QCOMPARE(screen.edtPath->text(), m_dir->file("내보내기"));
        screen.btnExport->setFocus();
        // The checks that follow need no waiting: the export and its message are over when
        // keyClick() returns.
        QTest::keyClick(screen.btnExport, Qt::Key_Return);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().startsWith("자료를 내보냈습니다."),
                 qPrintable(messages.shown.first()));
        QVERIFY(messages.shown.first().contains(m_dir->file("내보내기")));
        // fillClub() adds 504 records: 500 visits, two members and two in Raca. The expected 505
        // includes one that it does not add.
        QVERIFY(messages.shown.first().contains(QString("자료 %1건").arg(Visits + 5)));
        QVERIFY(entries(m_dir->file("내보내기")).contains("Visit.csv"));

        // Again into the same folder: refused with the reason, the files kept.
        QTest::keyClick(screen.btnExport, Qt::Key_Return);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown.last().contains("폴더가 비어 있지 않습니다"));
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);

        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    void command()
    {
        const QString path = m_dir->file("club.xlsx");
        QProcess tool;
        // The program runs as a process of its own and is told the test folder, so it shares no
        // connection with this test. It gets up to 60 seconds to finish.
        tool.start(KINETRUM_EXPORT, {"--app-dir", m_dir->path(), "--xlsx", path});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(tool.readAllStandardOutput().contains(QString("rows written to %1").arg(path).toUtf8()));
        QList<WorkbookSheet> sheets;
        QString error;
        QVERIFY2(readWorkbook(path, &sheets, &error), qPrintable(error));
        QCOMPARE(sheets.size(), storedTables().size());

        tool.start(KINETRUM_EXPORT,
                   {"--app-dir", m_dir->path(), "--xlsx", path, "--csv", m_dir->file("csv")});
        QVERIFY(tool.waitForFinished(60000));
        // Asking for both formats at once must end with code 2 before anything is written, so the
        // CSV folder may not exist. The workbook from the first run is still there and proves
        // nothing here.
        QCOMPARE(tool.exitCode(), 2);
        QVERIFY(!QFile::exists(m_dir->file("csv")));
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_MAIN(TestDataExport)
#include "test_data_export.moc"
