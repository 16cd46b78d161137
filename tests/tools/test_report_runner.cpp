/*
 * Runs the report runner as a child process on a fresh database and compares what it writes with
 * rows read in this process. The setup before each test stores members through the data module's
 * connection, and the runner is then pointed at the same folder. The expected rows come from the
 * statement and column functions of the reports library, so they follow the report definitions;
 * fixed counts and amounts guard against both sides being wrong alike. Rows must be stored before
 * the runner starts, while the data module stays open throughout.
 */
#include "reports/core/ReportQuery.h"

#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/WorkbookReader.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace app;
using namespace reports;

namespace {

const QString Connection = TDm::ConnectionName;

// The output stays raw bytes so that it can be compared to the byte with a file the runner wrote;
// only the messages are decoded.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Binds the values to the question marks in order. A failed check returns from this helper only:
// the test is marked as failed, but its caller goes on.
void store(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Splits at every comma and knows no quoting, so it suits only test data without commas, quotes or
// line breaks inside a value. Empty fields are kept: "0001,,5" gives three, the middle one empty,
// which is how a null is expected.
QList<QStringList> csvLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QStringList> lines;
    for (const QString &line : QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts))
        lines << line.split(',');
    return lines;
}

// A file that cannot be opened gives an empty hash, so one that is missing both before and after a
// run compares as unchanged.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The viewer's rows of a report: its shown columns' captions, each row as the
// text files write it and as a workbook's cells hold it.
struct ViewerRows
{
    QStringList captions;
    QList<QStringList> texts;
    QList<QVariantList> cells;
};

// Works through the data module's connection, so init() must have opened it. A statement that
// fails only warns here; the query then gives no rows, and the row counts both callers check catch
// it.
ViewerRows viewerRows(const ReportState &state)
{
    ViewerRows rows;
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.setForwardOnly(true);
    QString error;
    if (!openStatement(q, QSqlDatabase::database(Connection), reportStatement(state, QDate::currentDate()),
                       &error))
        qWarning("%s", qPrintable(error));
    // The columns are made from the query's own record, so index i means the same column in both,
    // hidden ones included.
    const QList<ReportColumn> columns = reportColumns(state.code, q.record());
    for (const ReportColumn &c : columns)
        if (!c.hidden)
            rows.captions << c.caption;
    while (q.next()) {
        QStringList texts;
        QVariantList cells;
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).hidden)
                continue;
            const QVariant value = q.value(i);
            const bool numeric = columns.at(i).numeric;
            // Format 'f' with no decimals keeps large sums in full: 13100000 stays "13100000",
            // where the default format would give "1.31e+07". A null becomes an empty text, not
            // "0".
            texts << (value.isNull() ? QString()
                      : numeric      ? QString::number(value.toDouble(), 'f', 0)
                                     : value.toString());
            // The same value as a workbook holds it: an invalid variant stands for a missing cell,
            // as in WorkbookSheet, and a number keeps its double unrounded.
            cells << (value.isNull() ? QVariant()
                      : numeric      ? QVariant(value.toDouble())
                                     : QVariant(value.toString()));
        }
        rows.texts << texts;
        rows.cells << cells;
    }
    return rows;
}

} // namespace

class TestReportRunner : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
        // The amounts are set around the range 1,000 to 2,000,000 that the list test asks for:
        // three fall inside it, and the 0 of the last member falls out.
        const QList<QVariantList> members{{"0001", "김가람", 5000.0, "100-001"},
                                          {"0002", "이나래", 1250000.0, "100-002"},
                                          {"0003", "박다솜", 30000.0, "100-003"},
                                          {"0004", "최라온", 0.0, "100-004"}};
        for (const QVariantList &m : members)
            store("INSERT INTO Gomast (Gono, Name, MiPay, Post1, LastDate) VALUES (?, ?, ?, ?, '2024-05-01')",
                  m);
        // Its 30000 and 10000 make up the 40000 that the daily summary is checked for.
        store("INSERT INTO RacaUsed (GDate, Pay, prePay) VALUES ('2024-05-03', 30000, 10000)", {});
    }
    // Frees the old folder before the next init(). Otherwise make_unique would build the new one,
    // and open its tables, while the old data module was still alive.
    void cleanup() { m_dir.reset(); }

    void listsTheCodesAndTitles()
    {
        const Run run = report({"--list"});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), reportCatalogue().size());
        QVERIFY(lines.first().startsWith("101  회원 등록 현황"));
        QVERIFY(lines.last().startsWith("601  일별 매출 합계"));
    }

    // The runner writes the viewer's rows: the statement's, under the
    // report's captions, without the hidden columns, numbers plain.
    void aListReportWithAConditionAndASortAsTheViewerHasIt()
    {
        // One column is named by its caption, the other by its field name in lower case, and the
        // amounts carry grouping commas and a currency sign. All of it has to come to the same
        // conditions as the plain values put into the state below.
        const Run run = report({"102", "--where", "미수금액:1,000:2,000,000원", "--where", "name:가:힣",
                                "--sort", "MiPay:desc", "--format", "csv", "-o", "-"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        ReportState state;
        state.code = 102;
        putCondition(state.conditions, "미수금액", "MiPay", ConditionKind::Numeric, "1000", "2000000");
        putCondition(state.conditions, "성명", "Name", ConditionKind::Text, "가", "힣");
        state.orderField = "MiPay";
        state.orderDir = "DESC";
        const ViewerRows rows = viewerRows(state);
        const QStringList &captions = rows.captions;
        const QList<QStringList> expected = QList<QStringList>{captions} + rows.texts;
        // The captions and three members, by amount downwards: 1250000, 30000, 5000.
        QCOMPARE(expected.size(), 4);
        QCOMPARE(csvLines(run.out), expected);
        // The comparison above would also hold if both sides showed a column that should be
        // hidden, so the captions are checked by name as well.
        QVERIFY(!captions.contains("No"));
        QVERIFY(captions.contains("회원번호"));

        // The same bytes in a file.
        const QString file = m_dir->file("misu.csv");
        // No --format is given here, yet the file must match the CSV sent to standard output.
        QCOMPARE(report({"102", "--where", "미수금액:1,000:2,000,000원", "--where", "name:가:힣", "--sort",
                         "MiPay:desc", "-o", file})
                     .exitCode,
                 0);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), run.out);
    }

    // A sum is a number in every format, as the viewer writes it: whole in the
    // text files, a number cell in a workbook.
    void sumReportsWriteNumbers_data()
    {
        QTest::addColumn<int>("code");
        for (const int code : {106, 107, 206, 207, 208, 304, 305, 402})
            QTest::addRow("%d", code) << code;
    }
    void sumReportsWriteNumbers()
    {
        QFETCH(int, code);
        // Two members on two days, but in one month and one program: a report by month or program
        // folds the sales into one row of 13100000, the others keep two rows.
        for (const QVariantList &sale : {QVariantList{"0001", "김가람", "2024-05-03", 100000.0},
                                         QVariantList{"0002", "이나래", "2024-05-04", 13000000.0}}) {
            // Each sale goes into both Inout and Registry, so a report finds the same amounts in
            // either table.
            store("INSERT INTO Inout (Gono, Name, GDate, GMonth, Gjong, OutPay) VALUES (?, ?, ?, '2024-05', "
                  "'매출', ?)",
                  sale);
            store("INSERT INTO Registry (Gono, Name, GDate, GMonth, ProgramCode, ProgramName, OutPay) "
                  "VALUES (?, ?, ?, '2024-05', '0001', '헬스', ?)",
                  sale);
        }
        store("INSERT INTO Visit (Gono, InDate, InCount) VALUES ('0001', '2024-05-03', 1), ('0002', "
              "'2024-05-04', 1)",
              {});
        const QStringList period{QString::number(code), "--from", "2024-05-01", "--to", "2024-05-31"};

        ReportState state;
        state.code = code;
        state.startDate = "2024-05-01";
        state.endDate = "2024-05-31";
        const ViewerRows rows = viewerRows(state);
        const QList<QStringList> &expected = rows.texts;
        const QList<QVariantList> &expectedCells = rows.cells;
        QCOMPARE(expected.size(),
                 code == 207 || code == 305 || code == 208 ? 1 : 2); // by month or program: one

        const Run csv = report(period + QStringList{"--format", "csv"});
        QVERIFY2(csv.exitCode == 0, qPrintable(csv.err));
        // The first line holds the captions, which viewerRows() keeps apart from the texts.
        QCOMPARE(csvLines(csv.out).mid(1), expected);
        // The sums must appear in plain digits: 13100000 where both sales are folded together,
        // 13000000 where the larger one stands alone.
        if (code != 402)
            QVERIFY2(csv.out.contains("13100000") || csv.out.contains("13000000"), csv.out.constData());

        const QString workbook = m_dir->file("sums.xlsx");
        // The .xlsx ending alone has to select the workbook format.
        QCOMPARE(report(period + QStringList{"-o", workbook}).exitCode, 0);
        QList<WorkbookSheet> sheets;
        QString error;
        QVERIFY2(readWorkbook(workbook, &sheets, &error), qPrintable(error));
        QCOMPARE(sheets.first().rows.mid(1), expectedCells);
    }

    void badInputIsRefusedWithAClearMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("code") << QStringList{"203"} << "no report has the code 203";
        // Has the right form but is no day: February 2024 ends on the 29th.
        QTest::newRow("date") << QStringList{"202", "--from", "2024-02-30", "--to", "2024-03-31"}
                              << "not a date of the form YYYY-MM-DD: 2024-02-30";
        QTest::newRow("column") << QStringList{"101", "--sort", "Passwd"}
                                << "the report has no column \"Passwd\"";
        // A hidden column gets the same answer as one that does not exist.
        QTest::newRow("hidden column")
            << QStringList{"101", "--where", "Memo:a:b"} << "the report has no column \"Memo\"";
        QTest::newRow("direction") << QStringList{"101", "--sort", "Name:up"} << "--sort takes FIELD";
        QTest::newRow("program") << QStringList{"205", "--program", "9999"} << "no program has the code 9999";
        QTest::newRow("sum report") << QStringList{"106", "--sort", "Gono"} << "report 106 is a sum";
        QTest::newRow("format") << QStringList{"101", "--format", "pdf"} << "--format is one of";
    }
    void badInputIsRefusedWithAClearMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const Run run = report(arguments);
        // Exit code 2 and an empty standard output go together, so a refusal cannot be taken for a
        // report by whatever reads the output.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith("kinetrum-report: ") && run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // While the desk holds the database open the runner reads it and
    // changes nothing, the daily summary's work table included.
    void theDatabaseIsOnlyRead()
    {
        const QString file = SqlConnection::databaseFile(m_dir->dataDir());
        const QByteArray before = fileHash(file);
        // In write-ahead mode SQLite puts changes into the -wal file first, so the main file could
        // look untouched after a write. Both are hashed before the runner starts.
        const QByteArray walBefore = fileHash(file + "-wal");
        const Run summary = report({"601", "--from", "2024-05-01", "--to", "2024-05-31"});
        QVERIFY2(summary.exitCode == 0, qPrintable(summary.err));
        const QList<QStringList> lines = csvLines(summary.out);
        // The captions and the only day with takings, 2024-05-03.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1).mid(0, 2), (QStringList{"2024-05-03", "0"}));
        QCOMPARE(lines.at(1).at(9), "40000");
        QCOMPARE(report({"101", "--sort", "성명"}).exitCode, 0);

        QSqlQuery q(QSqlDatabase::database(Connection));
        QVERIFY(q.exec("SELECT COUNT(*) FROM Temp") && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // The skip comes after the check of Temp, so a run on a server still tests that much.
        if (TestAppDir::onServer())
            QSKIP("the server's files are its own; the work table above stayed empty");
        QCOMPARE(fileHash(file), before);
        QCOMPARE(fileHash(file + "-wal"), walBefore);
    }

private:
    // Adds the test's folder to the arguments, so the tests name only what concerns the report. A
    // runner still going after a minute leaves the exit code at -1 and is killed when the process
    // object goes out of scope.
    Run report(const QStringList &arguments) const
    {
        QProcess process;
        process.start(KINETRUM_REPORT, arguments + QStringList{"--app-dir", m_dir->path()});
        Run run;
        if (!process.waitForFinished(60000))
            return run;
        // After a crash exitCode() means nothing; -1 keeps it from passing as success or as a
        // refusal.
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput();
        run.err = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    std::unique_ptr<TestAppDir> m_dir;
};

// Needs no display: the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TestReportRunner)
#include "test_report_runner.moc"
