// Moving a SQLite data folder into the application folder's database: on the
// server run the target is a server database, otherwise a second SQLite folder.

#include "app/core/AppFolders.h"
#include "app/core/DataCopy.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/TableSetup.h"
#include "tests/support/Refusal.h"
#include "tests/support/TestAppDir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

namespace {
// Each name serves one object at a time: a second SourceClub alive at once would take over the
// first one's connection.
const QString SourceName = QStringLiteral("test-source-club");
const QString TargetName = QStringLiteral("test-target-club");

// Values are bound to the question marks in order. The warning names the statement, since a failed
// QVERIFY around this call shows only the C++ expression.
bool exec(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    QString error;
    if (runStatement(q, sql, values, &error))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(error));
    return false;
}

// A failed or empty query warns and gives an invalid value instead of ending the test.
QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

// A club's data folder, made by the table pass a desk runs at its start.
class SourceClub
{
public:
    // CreateTables() and UpgradeTables() work on the current application folder, so this one is
    // made current for the moment. The previous folder is restored before the error is looked at,
    // and a TestAppDir made earlier therefore stays the target. The file is then opened on a
    // connection of its own, beside whatever the code under test opens.
    SourceClub()
    {
        const QString previous = AppFolders::appDir();
        AppFolders::setAppDir(m_app.path());
        QString error = CreateTables();
        if (error.isEmpty())
            error = UpgradeTables();
        AppFolders::setAppDir(previous);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", SourceName);
        db.setDatabaseName(SqlConnection::databaseFile(dataDir()));
        if (!db.open())
            qFatal("%s", qPrintable(db.lastError().text()));
    }
    ~SourceClub() { QSqlDatabase::removeDatabase(SourceName); }

    QString dataDir() const { return m_app.path() + "/Data"; }
    // Looked up by name at each call. No copy may be kept beyond the club's life, because Qt
    // connections must not be in use when they are removed.
    QSqlDatabase db() const { return QSqlDatabase::database(SourceName); }

    // Members, a registration, visits and a sale: Korean text, NULLs, empty
    // texts and money with fractions, keys with the gaps deletions leave.
    bool fillSmallClub() const
    {
        const QString member =
            "INSERT INTO Gomast (No, Gono, Name, NameEng, MiPay, OutPay, Incount, Memo, Status) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
        const QString visit =
            "INSERT INTO Visit (No, Gono, Name, Incount, InDate, InTime) VALUES (?, ?, ?, ?, ?, ?)";
        // The two members mirror each other: the first has an empty NameEng and a NULL Memo, the
        // second a NULL NameEng and a filled Memo, so a copy that mixes up empty and NULL is
        // noticed. The value 0.1 has no exact binary form and shows any rounding on the way. The
        // chain stops at the first statement that fails.
        return exec(db(), member, {3, "0001", "홍길동", "", 15000.5, 30000.25, 2, QVariant(), "정상"}) &&
               exec(db(), member,
                    {7, "0002", "김영희", QVariant(), QVariant(), 0.1, 1, "화요일 상담", "만료"}) &&
               exec(db(), "INSERT INTO Registry (No, Gono, Name, ProgramName, GDate, Outpay, InPay, MiPay, "
                          "ProgramTime) "
                          "VALUES (10, '0001', '홍길동', '헬스 3개월', '2024-03-02', 90000.75, 75000.25, "
                          "15000.5, 3)") &&
               exec(db(), visit, {5, "0001", "홍길동", 1, "2024-03-02", "07:10"}) &&
               exec(db(), visit, {6, "0002", "김영희", 1, "2024-03-03", "21:45"}) &&
               exec(db(), "INSERT INTO Inout (No, Gjong, GDate, Gono, SangPumName, Danga, su, OutPay) "
                          "VALUES (4, '매출', '2024-03-02', '0001', '이온음료', 1500.5, 2, 3001)") &&
               exec(db(), "INSERT INTO Raca (No, RacaNo, Gono, Status) VALUES (2, 15, '0001', 1)") &&
               exec(db(),
                    "INSERT INTO UserList (Num, dName, Passwd, Level) VALUES (1, '마스터', 'x', '관리자')") &&
               exec(db(), "UPDATE Setup SET Reader = 'KT2220', CashRate = 1.5") && checkpoint();
    }

    // Every write in the file itself, so that its bytes show any later write.
    bool checkpoint() const { return exec(db(), "PRAGMA wal_checkpoint(TRUNCATE)"); }
    // Covers the main database file alone, not the write-ahead log beside it, so checkpoint() has
    // to come first. A file that cannot be opened gives an empty array.
    QByteArray fileHash() const
    {
        QFile file(SqlConnection::databaseFile(dataDir()));
        return file.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                   : QByteArray();
    }

private:
    QTemporaryDir m_app;
};

// The application folder's database, as a desk opens it.
class TargetDb
{
public:
    // The alias is read from the current application folder, so a TestAppDir must exist before
    // this object. A failed opening only warns here; the queries that follow then fail.
    TargetDb()
    {
        QString error;
        if (!SqlConnection::open(TargetName, readDatabaseAlias("Quorvel2"), &error))
            qWarning("%s", qPrintable(error));
    }
    ~TargetDb() { SqlConnection::close(TargetName); }
    // With false, Qt does not try to reopen a connection that failed to open.
    QSqlDatabase db() const { return QSqlDatabase::database(TargetName, false); }
};

// A table's rows in key order, each value as text: NULL, a quoted text, or the number.
QList<QStringList> rowsOf(const QSqlDatabase &db, const TableDef &table)
{
    // The schema's field order, not the table's own, decides the columns, so rows from two
    // databases line up even if their tables were built differently.
    QStringList columns;
    for (const FieldDef &field : table.fields)
        columns << Schema::sqlName(field.name);
    QSqlQuery q(db);
    if (!q.exec(QString("SELECT %1 FROM %2 ORDER BY %3")
                    .arg(columns.join(", "), Schema::sqlName(table.name), Schema::sqlName(table.keyField()))))
        qWarning("%s: %s", qPrintable(table.name), qPrintable(q.lastError().text()));
    QList<QStringList> rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < table.fields.size(); ++i) {
            const QVariant value = q.value(i);
            // Seventeen significant digits tell any two doubles apart, and an integer 2 and a
            // floating 2.0 both print as 2, so a difference in column type between the databases
            // does not count. The quotes keep a text reading NULL apart from a real NULL.
            row << (value.isNull()             ? QString("NULL")
                    : table.fields[i].isText() ? '"' + value.toString() + '"'
                                               : QString::number(value.toDouble(), 'g', 17));
        }
        rows << row;
    }
    return rows;
}

int count(const QSqlDatabase &db, const QString &table)
{
    return scalar(db, "SELECT count(*) FROM " + Schema::sqlName(table)).toInt();
}

// Gives an empty string on success, otherwise the reason. There is no target parameter: the rows
// go to the database of the current application folder, so the TestAppDir must be in place first.
QString copyInto(const SourceClub &club, QStringList *lines = nullptr)
{
    QString error;
    const bool copied = DataCopy::copyFolder(
        club.dataDir(),
        [&](const QString &line) {
            if (lines)
                lines->append(line);
        },
        &error);
    // A failure that left no reason gets a text here, since an empty string would pass for
    // success.
    return copied ? QString() : error.isEmpty() ? QString("failed without a reason") : error;
}

// Every table holds no rows but the Setup row a new database starts with.
void verifyNewTarget(const QSqlDatabase &db)
{
    // A failed QCOMPARE returns from this helper only; the calling test is marked as failed but
    // runs on.
    for (const TableDef &table : Schema::tables())
        QCOMPARE(count(db, table.name), table.name == "Setup" ? 1 : 0);
    // The small club's own Setup row says KT2220, so this also shows that the source's row did not
    // stay behind.
    QCOMPARE(scalar(db, "SELECT Reader FROM Setup").toString(), QString("KBWedge"));
}
} // namespace

// Most tests call DataCopy within this process, and command() runs the built tool for its
// arguments, exit codes and output. Each test makes its own source and target, so none depends on
// another's rows.
class TestMoveData : public QObject
{
    Q_OBJECT

private slots:
    void copiesEveryRowWithItsKey()
    {
        SourceClub club;
        QVERIFY(club.fillSmallClub());
        // No prepareTables() here: the copy has to make the tables in the new folder itself.
        TestAppDir app;
        QStringList lines;
        const QString error = copyInto(club, &lines);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(lines.contains("Gomast: 2 rows"));
        QVERIFY(lines.contains("Visit: 2 rows"));

        TargetDb target;
        // Compares every field of every table, keys included, so a renumbered row fails as well as
        // a changed one.
        for (const TableDef &table : Schema::tables())
            QCOMPARE(rowsOf(target.db(), table), rowsOf(club.db(), table));
        // These values are checked against literals too, because a mistake in rowsOf() would alter
        // both sides alike and go unnoticed.
        QCOMPARE(scalar(target.db(), "SELECT Name FROM Gomast WHERE No = 3").toString(), QString("홍길동"));
        QCOMPARE(scalar(target.db(), "SELECT MiPay FROM Gomast WHERE No = 3").toDouble(), 15000.5);
        QVERIFY(scalar(target.db(), "SELECT Memo FROM Gomast WHERE No = 3").isNull());
        // The source holds an empty text here, which must not turn into NULL.
        QVERIFY(!scalar(target.db(), "SELECT NameEng FROM Gomast WHERE No = 3").isNull());
        // The source's Setup row has taken the place of the one a new database starts with.
        QCOMPARE(scalar(target.db(), "SELECT Reader FROM Setup").toString(), QString("KT2220"));

        QList<DataCopy::Figure> figures;
        QString checkError;
        QVERIFY2(DataCopy::compare(club.dataDir(), &figures, &checkError), qPrintable(checkError));
        QVERIFY(DataCopy::differences(figures).isEmpty());
        // The club has a single registration, so the figure for Outpay must be exactly that row's
        // 90000.75.
        const auto found = std::find_if(figures.cbegin(), figures.cend(), [](const DataCopy::Figure &f) {
            return f.table == "Registry" && f.measure == "Outpay";
        });
        QVERIFY(found != figures.cend());
        QCOMPARE(found->target, 90000.75);

        // New rows continue after the highest key; the check sees them, and a cent.
        QSqlQuery q(target.db());
        // The row gives no key, so the database chooses one. The copied keys are 3 and 7, and the
        // copy must leave the target's numbering past them: the next is 8, not 1 or 4.
        QVERIFY(
            runStatement(q, "INSERT INTO Gomast (Gono, Name) VALUES ('0003', '박민수') RETURNING No", {}));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 8);
        q.finish(); // SQLite commits the row when its statement ends
        // Changes member 3 from 15000.5 to 15000.51, a difference that a comparison in whole units
        // would miss.
        QVERIFY(exec(target.db(), "UPDATE Gomast SET MiPay = MiPay + 0.01 WHERE No = 3"));
        figures.clear();
        QVERIFY2(DataCopy::compare(club.dataDir(), &figures, &checkError), qPrintable(checkError));
        // The new member changes the row count and the figure for No, and the added cent the one
        // for MiPay. The other fields and tables must not be listed.
        QCOMPARE(DataCopy::differences(figures), QStringList({"Gomast rows", "Gomast No", "Gomast MiPay"}));
        QCOMPARE(DataCopy::figureLines(figures).filter("<- differs").size(), 3);
    }

    // A club of an older release: a table and a field it never had, and member
    // numbers repeated before a unique index guarded them.
    void copiesWhatAnOlderSourceHas()
    {
        SourceClub club;
        const TableDef &members = *Schema::find("Gomast");
        // A copy of the schema's index with only the unique flag turned off. Dropping the real
        // index and creating this one in its place lets repeated numbers in.
        IndexDef plainNumbers = *members.index("IGono");
        plainNumbers.unique = false;
        QVERIFY(exec(club.db(), "DROP TABLE Emoticon"));
        QVERIFY(exec(club.db(), "ALTER TABLE Gomast DROP COLUMN Memo"));
        QVERIFY(exec(club.db(), "DROP INDEX " + Schema::sqlName(members.sqlIndexName(plainNumbers))));
        QVERIFY(exec(club.db(), Schema::createIndexSql(members, plainNumbers, Backend::Sqlite)));
        // Both members have the number 0001, which the unique index would have refused.
        QVERIFY(
            exec(club.db(),
                 "INSERT INTO Gomast (No, Gono, Name) VALUES (1, '0001', '이순신'), (2, '0001', '강감찬')"));
        QVERIFY(club.checkpoint());
        TestAppDir app;
        QStringList lines;
        const QString error = copyInto(club, &lines);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(lines.contains("Emoticon: not in the source, left as it is"));
        // Repeated numbers do not stop the copy; it gives up the unique guard on that index and
        // says so in its progress lines.
        QVERIFY(!lines.filter("the index IGono is kept without its unique guard").isEmpty());

        TargetDb target;
        QCOMPARE(count(target.db(), "Gomast"), 2);
        // A field that the source lacks stays NULL in the copied rows.
        QVERIFY(scalar(target.db(), "SELECT Memo FROM Gomast WHERE No = 2").isNull());
        // Both start as the opposite of what is expected, so a call that left them untouched would
        // fail the checks below.
        bool exists = false;
        bool unique = true;
        QSqlError sqlError;
        QVERIFY(SqlDialect::indexState(target.db(), members.sqlIndexName(plainNumbers), &exists, &unique,
                                       &sqlError));
        QVERIFY(exists);
        QVERIFY(!unique);
        // The guard of a field without repeats is back.
        QVERIFY(SqlDialect::indexState(
            target.db(),
            Schema::find("SangMast")->sqlIndexName(*Schema::find("SangMast")->index("ISangCode")), &exists,
            &unique, &sqlError));
        // The value was false after the check above, so true can only come from this second call.
        QVERIFY(unique);
        QList<DataCopy::Figure> figures;
        QString checkError;
        QVERIFY2(DataCopy::compare(club.dataDir(), &figures, &checkError), qPrintable(checkError));
        QVERIFY(DataCopy::differences(figures).isEmpty());
        // A table that the source does not have is left out of the figures altogether, rather than
        // shown as a difference.
        QVERIFY(std::none_of(figures.cbegin(), figures.cend(),
                             [](const DataCopy::Figure &f) { return f.table == "Emoticon"; }));
    }

    void refusesATargetWithRows()
    {
        SourceClub club;
        QVERIFY(club.fillSmallClub());
        TestAppDir app;
        // The tables are made beforehand because the test needs one to put a foreign row into.
        QVERIFY(app.prepareTables());
        {
            // The inner block closes this connection before the copy starts, and frees its name
            // for the TargetDb opened after it.
            TargetDb target;
            QVERIFY(exec(target.db(), "INSERT INTO Gomast (Gono, Name) VALUES ('9999', '다른 클럽')"));
        }
        const QString error = copyInto(club);
        // The reason names the table and its row count, so that a user can tell what is in the
        // way.
        QVERIFY2(error.contains("already holds data") && error.contains("Gomast 1 rows"), qPrintable(error));
        TargetDb target;
        // The foreign member is still there alone, no visit has arrived and Setup has its starting
        // value: the refusal leaves nothing half written.
        QCOMPARE(count(target.db(), "Gomast"), 1);
        QCOMPARE(scalar(target.db(), "SELECT Gono FROM Gomast").toString(), QString("9999"));
        QCOMPARE(count(target.db(), "Visit"), 0);
        QCOMPARE(scalar(target.db(), "SELECT Reader FROM Setup").toString(), QString("KBWedge"));
    }

    void aFailureMidwayLeavesTheTargetAsItWas()
    {
        SourceClub club;
        QVERIFY(club.fillSmallClub());
        TestAppDir app;
        QVERIFY(app.prepareTables());
        TargetDb target;
        // Makes the database itself refuse inserts into Visit, so the copy breaks off while it is
        // writing and not in a check beforehand.
        QVERIFY(refuseWrites(target.db(), "no_visits", "INSERT", "Visit", "visits refused"));
        const QString error = copyInto(club);
        // The club's visits have the keys 5 and 6, and the reason must give that range along with
        // the database's own message.
        QVERIFY2(error.contains("visits refused") && error.contains("Visit, rows No 5 to 6"),
                 qPrintable(error));
        // Looks at all tables, not just Visit, so rows written to others before the failure must
        // be gone too, and Setup must have its starting row back.
        verifyNewTarget(target.db());

        // Nothing of the failed attempt stands in the way of the next one.
        QVERIFY(allowWrites(target.db(), "no_visits", "Visit"));
        // The same source and target again, now without the block: the copy must accept the target
        // as new.
        const QString retried = copyInto(club);
        QVERIFY2(retried.isEmpty(), qPrintable(retried));
        QCOMPARE(count(target.db(), "Visit"), 2);
    }

    void refusesTextInANumberField()
    {
        SourceClub club;
        QVERIFY(club.fillSmallClub());
        // SQLite keeps a text in a numeric column when it cannot be converted, so an old file can
        // hold such a value.
        QVERIFY(exec(club.db(), "UPDATE Gomast SET Nai = '서른' WHERE No = 7"));
        TestAppDir app;
        const QString error = copyInto(club);
        // Table, key, field and text are all in the reason, which is enough to find and correct
        // the record in the source.
        QVERIFY2(error.contains("Gomast, No 7: Nai holds the text \"서른\""), qPrintable(error));
        TargetDb target;
        verifyNewTarget(target.db());
    }

    // The marks @app, @source and @same stand for folders that exist only once command() runs,
    // which puts the real paths in. The expected codes are 0 for success, 1 for folders that
    // cannot be used and 2 for wrong arguments.
    void command_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>(
            "printed"); // on standard output when the exit code is 0, else on standard error

        QTest::newRow("help") << QStringList{"--help"} << 0 << "--from <DATA_FOLDER>";
        QTest::newRow("copied") << QStringList{"--app-dir", "@app", "--from", "@source"} << 0
                                << "Every table agrees.";
        QTest::newRow("no source") << QStringList{"--app-dir", "@app"} << 2
                                   << "--from DATA_FOLDER is required";
        QTest::newRow("unknown option")
            << QStringList{"--app-dir", "@app", "--from", "@source", "--yes"} << 2 << "Unknown option 'yes'";
        QTest::newRow("stray argument") << QStringList{"--app-dir", "@app", "--from", "@source", "extra"} << 2
                                        << "unexpected argument: extra";
        QTest::newRow("missing application folder")
            << QStringList{"--app-dir", "@app/missing", "--from", "@source"} << 1
            << "the application folder does not exist";
        // The new application folder doubles as the source here: it exists but has no data file in
        // it.
        QTest::newRow("no data file")
            << QStringList{"--app-dir", "@app", "--from", "@app"} << 1 << "holds no Kinetrum.db";
        QTest::newRow("the application folder's own file")
            << QStringList{"--app-dir", "@same", "--from", "@source"} << 1 << "own data file";
    }

    // Runs once per row of command_data(), each time with a new club and new folders. Whatever the
    // outcome, the source file must keep its bytes.
    void command()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, printed);
        SourceClub club;
        QVERIFY(club.fillSmallClub());
        // Taken after fillSmallClub(), whose last step moves all writes into the file; otherwise
        // the hash could change without a new write.
        const QByteArray sourceBefore = club.fileHash();
        TestAppDir app;
        // An application folder whose alias names the source's own file.
        QTemporaryDir same;
        QFile alias(same.path() + "/Aliases.ini");
        QVERIFY(alias.open(QIODevice::WriteOnly));
        // The path leads to the source's own Data folder, so source and target would be one file,
        // which the tool has to notice.
        alias.write(("[Quorvel2]\nDRIVER=QSQLITE\nPATH=" + club.dataDir() + "\n").toUtf8());
        // Closing writes the buffered text to disk before the tool reads it.
        alias.close();
        // Marks are replaced inside an argument too: "@app/missing" becomes a folder below the
        // real one that does not exist.
        for (QString &argument : arguments)
            argument.replace("@app", app.path())
                .replace("@source", club.dataDir())
                .replace("@same", same.path());

        QProcess tool;
        tool.start(KINETRUM_MOVE_DATA, arguments);
        QVERIFY(tool.waitForFinished(120000));
        const QString out = QString::fromUtf8(tool.readAllStandardOutput());
        const QString err = QString::fromUtf8(tool.readAllStandardError());
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QVERIFY2(tool.exitCode() == exitCode, qPrintable(out + err));
        // Errors must appear on standard error and results on standard output; a text on the wrong
        // stream fails.
        QVERIFY2((exitCode == 0 ? out : err).contains(printed), qPrintable(out + err));
        QCOMPARE(club.fileHash(), sourceBefore);
        // No database file may turn up directly in the application folder, whichever row runs.
        QVERIFY(!QFile::exists(app.path() + "/Kinetrum.db"));
        if (QString(QTest::currentDataTag()) == "copied") {
            QVERIFY(out.contains("Gomast: 2 rows"));
            // The patterns allow any number of spaces, so they check the columns and values of the
            // report but not their widths.
            QVERIFY(out.contains(QRegularExpression("table +rows +source +target")));
            QVERIFY(out.contains(QRegularExpression("Registry +InPay +75000.25 +75000.25")));
            // Opened only after the tool has ended, to see what it really left in the database
            // beyond what it printed.
            TargetDb target;
            QCOMPARE(count(target.db(), "Gomast"), 2);
        }
    }
};

QTEST_GUILESS_MAIN(TestMoveData)
#include "test_move_data.moc"
