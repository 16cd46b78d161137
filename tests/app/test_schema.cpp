/*
 * Checks how the tables are created, repaired and upgraded, in an SQLite file or on a PostgreSQL
 * server. A test typically brings the database into a certain state, with makeOldLayout or by
 * dropping an index or changing the stored version, then runs prepareTables, or CreateTables and
 * UpgradeTables, and reads columns, indexes, rows and version back over its own connection.
 * Expected columns come from Schema::tables(), while a few counts and defaults are fixed here.
 * CreateTables and UpgradeTables return an error text, empty on success. Connections that only set
 * up a state stand in a block of their own, so they are gone before the start under test.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/TableSetup.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace app;

using Missing = QMap<QString, QStringList>;

namespace {
// Names compare without case: the server keeps them in lower case.
QStringList lowered(const QStringList &names)
{
    QStringList result;
    for (const QString &name : names)
        result << name.toLower();
    return result;
}

// The names in "without" are matched as the schema spells them, before lowering. The order of the
// fields is kept, so comparisons with the result check the column order too.
QStringList fieldNames(const TableDef &table, const QStringList &without = {})
{
    QStringList names;
    for (const FieldDef &f : table.fields)
        if (!without.contains(f.name))
            names << f.name;
    return lowered(names);
}

// Each key part of a stored index, in order: "field[ DESC] NOCASE|BINARY".
QStringList indexParts(const ReaderConnection &probe, const QString &index)
{
    QStringList parts;
    // The server's catalog holds one entry per key part. Ordinality counts from 1 and the option
    // and collation vectors from 0, hence k.n - 1; the lowest option bit means descending. The
    // collation is left-joined because a number column has none, and it then reads as BINARY.
    if (TestAppDir::onServer()) {
        QSqlQuery q = probe.exec(
            QString("SELECT a.attname, i.indoption[(k.n - 1)::int] & 1, co.collname FROM pg_index i "
                    "JOIN pg_class c ON c.oid = i.indexrelid "
                    "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
                    "JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                    "LEFT JOIN pg_collation co ON co.oid = i.indcollation[(k.n - 1)::int] "
                    "WHERE c.relname = '%1' ORDER BY k.n")
                .arg(index.toLower()));
        while (q.next())
            parts << q.value(0).toString() + (q.value(1).toInt() ? " DESC" : "") +
                         (q.value(2).toString() == "kinetrum_nocase" ? " NOCASE" : " BINARY");
        return parts;
    }
    for (QSqlQuery q = probe.exec(QString("PRAGMA index_xinfo(\"%1\")").arg(index)); q.next();)
        if (q.value("key").toInt() == 1)
            parts << q.value("name").toString().toLower() + (q.value("desc").toInt() ? " DESC" : "") + ' ' +
                         q.value("coll").toString();
    return parts;
}

// A failed lookup is only printed and counts as not unique. Callers therefore preset "exists" to
// the answer they do not expect and check it as well.
bool indexIsUnique(const ReaderConnection &probe, const QString &index, bool *exists)
{
    bool unique = false;
    QSqlError error;
    if (!SqlDialect::indexState(probe.db(), index, exists, &unique, &error))
        qWarning() << error.text();
    return unique;
}

// The alias's database as an older release left it: the given columns
// missing, a row in each changed table.
void makeOldLayout(const QString &dataDir, const Missing &missing, const QStringList &skipTables = {})
{
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(dataDir);
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    QString error;
    QVERIFY2(SqlConnection::open("old-layout", alias, &error), qPrintable(error));
    {
        // The query stands in a block of its own, because a connection may be closed only when no
        // query uses it any more.
        QSqlQuery q(QSqlDatabase::database("old-layout"));
        for (const QString &sql : SqlDialect::prepareDatabaseSql(alias.backend))
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
        for (const TableDef &t : Schema::tables()) {
            if (skipTables.contains(t.name))
                continue;
            // A copy of the described table without the missing columns: for Gomast without
            // imgpath, the rest is created in its usual order. No index is created and no version
            // is set here.
            TableDef old = t;
            old.fields.removeIf([&](const FieldDef &f) { return missing.value(t.name).contains(f.name); });
            QVERIFY2(q.exec(Schema::createTableSql(old, alias.backend)), qPrintable(q.lastError().text()));
        }
        // The tests look for these values again after the upgrade: the name, the reader, the 6,
        // and 5000 + 7000 = 12000 in Temp.
        QVERIFY(q.exec("INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '기간회원')"));
        // With Setup skipped there is no table to insert into, and a test can put something else
        // in its place.
        if (!skipTables.contains("Setup"))
            QVERIFY(q.exec("INSERT INTO Setup (Reader, ReadEnd) VALUES ('KT2220', 6)"));
        QVERIFY(
            q.exec("INSERT INTO Temp (Gdate, IpjangPay) VALUES ('2020-01-01', 5000), ('2020-01-02', 7000)"));
    }
    SqlConnection::close("old-layout");
}

// Taken before and after a refused start, to show that not one byte of the file has changed.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The fixed day is what a new Setup row must carry as
    // its backup date.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void emptyFolderGetsEveryTable()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        // Fixed on purpose: adding or dropping a table has to be confirmed here.
        QCOMPARE(Schema::tables().size(), 27);
        for (const TableDef &t : Schema::tables()) {
            QCOMPARE(lowered(probe.columns(t.name)), fieldNames(t));
            // Setup alone starts with a row, the one holding the defaults checked below.
            QCOMPARE(probe.count(t.name), t.name == "Setup" ? 1 : 0);
            for (const IndexDef &index : t.indexes) {
                QStringList expected;
                for (const IndexPart &p : index.parts) {
                    // NOCASE is expected only for a text field in an index marked as
                    // case-insensitive. A number in the same index stays BINARY.
                    const bool text = t.field(p.field)->type == FieldType::Text && index.caseInsensitive;
                    expected << p.field.toLower() + (p.descending ? " DESC" : "") +
                                    (text ? " NOCASE" : " BINARY");
                }
                // An index of an expression names no column; the lookup's tests show what it holds.
                if (index.expression.isEmpty())
                    QCOMPARE(indexParts(probe, t.sqlIndexName(index)), expected);
                bool exists = false;
                QCOMPARE(indexIsUnique(probe, t.sqlIndexName(index), &exists), index.unique);
                QVERIFY(exists);
            }
        }
        // The values below are read by position in this list: 3 is ReadEnd, 6 BackupDate, 9
        // PrinterUse, 10 BackupPath and 11 TitleStr.
        QSqlQuery setup =
            probe.exec("SELECT Reader, Port, ReadStart, ReadEnd, BirthChk, MarryChk, BackupDate, "
                       "Printer, Port2, PrinterUse, BackupPath, TitleStr FROM Setup");
        QVERIFY(setup.next());
        QCOMPARE(setup.value(0).toString(), "KBWedge");
        QCOMPARE(setup.value(1).toString(), "NONE");
        QCOMPARE(setup.value(3).toDouble(), 5.0);
        QCOMPARE(setup.value(6).toString(), "2026-12-15");
        QCOMPARE(setup.value(9).toInt(), 0);
        QCOMPARE(setup.value(10).toString(), dir.file("Backup"));
        QVERIFY(setup.value(11).isNull());
        const QString version = QString::number(Schema::Version);
        // The version is kept twice, in the settings file and in the database, and both must be
        // current after a start.
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), version);
        QCOMPARE(SqlDialect::schemaVersion(probe.db()), Schema::Version);
    }

    // A case-insensitive column finds and orders its rows without case on both back ends.
    void caseInsensitiveColumnsCompareWithoutCase()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        probe.exec("INSERT INTO Gomast (Gono, Name) VALUES ('A-1', 'kim'), ('b-2', 'Lee'), ('a-3', '가나')");
        QCOMPARE(probe.scalar("SELECT Name FROM Gomast WHERE Gono = 'a-1'").toString(), "kim");
        QStringList order;
        for (QSqlQuery q = probe.exec("SELECT Gono FROM Gomast ORDER BY Gono"); q.next();)
            order << q.value(0).toString();
        QCOMPARE(order, QStringList({"A-1", "a-3", "b-2"}));
        // B-2 equals the stored b-2 without case, so the unique index must turn this insert down
        // and the count stays at 3.
        probe.exec("INSERT INTO Gomast (Gono, Name) VALUES ('B-2', 'Park')");
        QCOMPARE(probe.count("Gomast"), 3);
    }

    void lostIndexComesBackWithRowsKept()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        {
            ReaderConnection probe(dir.dataDir());
            probe.exec(
                "INSERT INTO Visit (Gono, InDate) VALUES ('00001', '2026-12-01'), ('00002', '2026-12-02')");
            // The stored version stays current. The index must come back all the same, so the
            // repair cannot depend on the version.
            probe.exec("DROP INDEX Visit_IGono_InDate");
        }
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(probe.count("Visit"), 2);
        bool exists = false;
        indexIsUnique(probe, "Visit_IGono_InDate", &exists);
        QVERIFY(exists);
        // Finding the name again is not enough: the parts, the descending date and the collation
        // must be right too.
        QCOMPARE(indexParts(probe, "Visit_IGono_InDate"), QStringList({"gono NOCASE", "indate DESC NOCASE"}));
    }

    // An older layout kept member numbers under a plain index: it becomes
    // unique, unless two members share a number; then the plain index stays
    // and the start goes on with the rest of the pass.
    void plainMemberNumberIndexBecomesUnique_data()
    {
        QTest::addColumn<QString>("secondNumber");
        QTest::addColumn<bool>("unique");
        QTest::newRow("numbers differ") << "00002" << true;
        QTest::newRow("a number twice") << "00001" << false;
    }
    void plainMemberNumberIndexBecomesUnique()
    {
        QFETCH(QString, secondNumber);
        QFETCH(bool, unique);
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        {
            ReaderConnection probe(dir.dataDir());
            // The plain index takes the same name as the unique one, so a check of the name alone
            // would not notice the difference.
            probe.exec("DROP INDEX Gomast_IGono");
            probe.exec("CREATE INDEX Gomast_IGono ON Gomast (Gono)");
            probe.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동'), ('" + secondNumber +
                       "', '김철수')");
            // A later step of the same pass.
            probe.exec("DROP INDEX Visit_IGono_InDate");
            // Marks the database as 310; at the end it must carry the current version, even where
            // the index could not be made unique.
            QVERIFY(SqlDialect::setSchemaVersion(probe.db(), 310));
        }
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(probe.count("Gomast"), 2);
        bool exists = false;
        // With 00001 stored twice a unique index is impossible: the index must still exist, but
        // plain, and both members stay.
        QCOMPARE(indexIsUnique(probe, "Gomast_IGono", &exists), unique);
        QVERIFY(exists);
        indexIsUnique(probe, "Visit_IGono_InDate", &exists);
        QVERIFY(exists);
        QCOMPARE(SqlDialect::schemaVersion(probe.db()), Schema::Version);
    }

    void dataFolderThatDoesNotExistYet()
    {
        if (TestAppDir::onServer())
            QSKIP("the data folder's path places only a SQLite file");
        TestAppDir dir;
        // The alias file moves the data to three nested folders that do not exist, so the start
        // has to make the whole path.
        dir.writeFile("Aliases.ini", ("[Quorvel2]\nPATH=" + dir.file("club/2026/Data") + "\n").toUtf8());
        QVERIFY(dir.prepareTables());
        QVERIFY(QFile::exists(SqlConnection::databaseFile(dir.file("club/2026/Data"))));
    }

    // Exactly the described columns a table lacks are added, at its end, and
    // its rows stay; the version in the settings file decides nothing.
    void upgradeAddsWhatIsMissing_data()
    {
        QTest::addColumn<Missing>("missing");
        QTest::addColumn<QString>("ver");
        // The same missing columns are tried with the version 1, with 3.0a and with no settings
        // file, and the outcome must be the same.
        const Missing release1{{"Gomast", {"StartTime", "EndTime", "imgpath"}},
                               {"Setup", {"BackupPath"}},
                               {"Temp", {"SalePayPoint"}}};
        QTest::newRow("Gomast without imgpath") << Missing{{"Gomast", {"imgpath"}}} << "2";
        QTest::newRow("Gomast without StartTime, EndTime, imgpath")
            << Missing{{"Gomast", {"StartTime", "EndTime", "imgpath"}}} << "2";
        QTest::newRow("Setup without BackupPath") << Missing{{"Setup", {"BackupPath"}}} << "310";
        QTest::newRow("Temp without SalePayPoint") << Missing{{"Temp", {"SalePayPoint"}}} << "3";
        QTest::newRow("release 1") << release1 << "1";
        QTest::newRow("release 1, letters for a version") << release1 << "3.0a";
        // A null string, not an empty one: the test then writes no settings file at all.
        QTest::newRow("release 1, no settings file") << release1 << QString();
    }
    void upgradeAddsWhatIsMissing()
    {
        QFETCH(Missing, missing);
        QFETCH(QString, ver);
        TestAppDir dir;
        makeOldLayout(dir.dataDir(), missing);
        if (!ver.isNull())
            dir.writeFile("Kinetrum.ini", ("[VerInfo]\nVer=" + ver + "\n").toUtf8());
        QMap<QString, QStringList> expected;
        {
            ReaderConnection old(dir.dataDir());
            // The missing names go behind the columns that are there, because an added column
            // lands at the end. For Setup without BackupPath this is the old order followed by
            // backuppath, not the order of the schema.
            for (const TableDef &t : Schema::tables())
                expected[t.name] = lowered(old.columns(t.name) + missing.value(t.name));
        }
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        for (const TableDef &t : Schema::tables())
            QCOMPARE(lowered(probe.columns(t.name)), expected[t.name]);
        // One row in each table gives one joined row; a second one in either would show up in the
        // check that no further row follows.
        QSqlQuery rows =
            probe.exec("SELECT g.Name, s.Reader, s.ReadEnd, s.BackupPath FROM Gomast g, Setup s");
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), "홍길동");
        QCOMPARE(rows.value(1).toString(), "KT2220");
        QCOMPARE(rows.value(2).toDouble(), 6.0);
        // The upgrade adds the column but does not fill in the default folder that a newly made
        // Setup row gets.
        QVERIFY(rows.value(3).isNull());
        QVERIFY(!rows.next());
        QCOMPARE(probe.scalar("SELECT sum(IpjangPay) FROM Temp").toDouble(), 12000.0);
        const QString version = QString::number(Schema::Version);
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), version);
        QCOMPARE(SqlDialect::schemaVersion(probe.db()), Schema::Version);
        // The next start finds nothing missing.
        QVERIFY(dir.prepareTables());
        QCOMPARE(lowered(probe.columns("Gomast")), expected["Gomast"]);
    }

    // Temp had no key column: it cannot be added in place, so the table is
    // made anew in the current layout with every row it held.
    void tempWithoutItsKeyIsRebuilt()
    {
        TestAppDir dir;
        // SalePayPoint alone would be added in place; it is the missing No that forces the table
        // to be rebuilt.
        makeOldLayout(dir.dataDir(), {{"Temp", {"No", "SalePayPoint"}}});
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        // Compared with the order of the schema, not with columns added at the end: this shows
        // that the table was made anew.
        QCOMPARE(lowered(probe.columns("Temp")), fieldNames(*Schema::find("Temp")));
        QStringList rows;
        // The key's value is free, so only its presence is written into the row.
        for (QSqlQuery q = probe.exec("SELECT No, Gdate, IpjangPay FROM Temp ORDER BY No"); q.next();)
            rows << QString("%1 %2 %3")
                        .arg(q.value(0).isNull() ? "-" : "key", q.value(1).toString(), q.value(2).toString());
        QCOMPARE(rows, QStringList({"key 2020-01-01 5000", "key 2020-01-02 7000"}));
        // Inserted without a key. Three distinct values show that the new row got one of its own,
        // since null would not be counted.
        probe.exec("INSERT INTO Temp (Gdate) VALUES ('2020-01-03')");
        QCOMPARE(probe.scalar("SELECT count(DISTINCT No) FROM Temp").toInt(), 3);
        bool exists = false;
        QVERIFY(indexIsUnique(probe, "Temp_IGdate", &exists));
    }

    // An addition the database refuses stops the start with a message; the
    // additions made before it go back with the transaction.
    void failedAdditionLeavesTheDataAsItWas()
    {
        TestAppDir dir;
        // Gomast lacks a column that can be added, which gives the failure at Setup something to
        // take back.
        makeOldLayout(dir.dataDir(), {{"Gomast", {"imgpath"}}}, {"Setup"});
        {
            ReaderConnection old(dir.dataDir());
            const QStringList columns = fieldNames(*Schema::find("Setup"), {"BackupPath"});
            // A Setup no column can be added to.
            if (TestAppDir::onServer()) {
                // A view shows the right columns but takes no ALTER TABLE that adds one; each
                // column is a NULL under its name.
                QStringList nulls;
                for (const QString &column : columns)
                    nulls << "NULL AS " + column;
                old.exec("CREATE VIEW Setup AS SELECT " + nulls.join(", "));
            } else {
                // SQLite cannot add a column to a virtual table, so this Setup looks like the real
                // one and still refuses the addition.
                old.exec("CREATE VIRTUAL TABLE Setup USING fts5(" + columns.join(", ") + ')');
            }
        }
        dir.writeFile("Kinetrum.ini", "[VerInfo]\nVer=2\n");
        // Something named Setup exists, so creating has nothing to complain about; the failure
        // belongs to the upgrade.
        QVERIFY(CreateTables().isEmpty());
        const QString error = UpgradeTables();
        QVERIFY2(error.startsWith("테이블에 BackupPath 항목을 추가할 수 없습니다: Setup.DB\r\r"),
                 qPrintable(error));
        ReaderConnection probe(dir.dataDir());
        QVERIFY(lowered(probe.columns("Gomast")).contains("status"));
        // Status shows that the table itself is still there, and the missing imgpath that its
        // addition did not stay.
        QVERIFY(!lowered(probe.columns("Gomast")).contains("imgpath"));
        // Neither version may move after a failed upgrade, or the next start would take the data
        // for current.
        QCOMPARE(SqlDialect::schemaVersion(probe.db()), 0);
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), "2");
    }

    void setupRecreatedAlongsideOlderTables()
    {
        TestAppDir dir;
        // Two kinds of work in one start: Setup has to be created with its default row, while
        // Gomast and Temp only get a column added.
        makeOldLayout(dir.dataDir(), {{"Gomast", {"imgpath"}}, {"Temp", {"SalePayPoint"}}}, {"Setup"});
        dir.writeFile("Kinetrum.ini", "[VerInfo]\nVer=2\n");
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(lowered(probe.columns("Setup")), fieldNames(*Schema::find("Setup")));
        QCOMPARE(probe.count("Setup"), 1);
        QVERIFY(lowered(probe.columns("Gomast")).contains("imgpath"));
        QVERIFY(lowered(probe.columns("Temp")).contains("salepaypoint"));
    }

    void refusedDataIsLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        // The length is given because of the zero byte inside, where a plain string constructor
        // would stop.
        QTest::newRow("not a database") << QByteArray("MZ\x90\x00 this is a spreadsheet, not a database", 40)
                                        << "데이터 파일이 손상되었거나";
        // The first 16 bytes are the header of a real SQLite file and the rest is 0xff, so looking
        // at the header alone would accept it.
        QByteArray torn = QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xff');
        QTest::newRow("damaged") << torn << "데이터 파일이 손상되었거나";
    }
    void refusedDataIsLeftUntouched()
    {
        if (TestAppDir::onServer())
            QSKIP("a damaged SQLite file");
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestAppDir dir;
        // Put where the database file is expected, before the first start.
        dir.writeFile("Data/Kinetrum.db", content);
        const QByteArray before = fileHash(dir.file("Data/Kinetrum.db"));
        const QString error = CreateTables();
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }

    void newerDataIsRefused()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        {
            ReaderConnection probe(dir.dataDir());
            // 400 stands for data written by a newer release. The dropped index is the trace to
            // watch: a start that repaired anything would bring it back.
            QVERIFY(SqlDialect::setSchemaVersion(probe.db(), 400));
            probe.exec("DROP INDEX Visit_IGono_InDate");
            // Moves what is still in the write-ahead log into the main file, so that a later
            // checkpoint does not change the hash taken below.
            if (!TestAppDir::onServer())
                probe.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        const QString file = dir.file("Data/Kinetrum.db");
        const QByteArray before = TestAppDir::onServer() ? QByteArray() : fileHash(file);
        // Both steps have to refuse on their own, since either could otherwise write to the newer
        // data.
        QVERIFY(CreateTables().contains("더 새로운 버전"));
        QVERIFY(UpgradeTables().contains("더 새로운 버전"));
        if (!TestAppDir::onServer())
            QCOMPARE(fileHash(file), before);
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(SqlDialect::schemaVersion(probe.db()), 400);
        // Preset to true, because here the index is expected to be missing.
        bool exists = true;
        indexIsUnique(probe, "Visit_IGono_InDate", &exists);
        QVERIFY(!exists);
    }

    void unreadableSettingsStopTheStart()
    {
        TestAppDir dir;
        // A folder under the settings file's name cannot be opened as a file, whatever rights the
        // user has.
        QVERIFY(QDir().mkpath(dir.file("Kinetrum.ini")));
        // Creating the tables does not need the settings; the upgrade does and stops with a
        // message. The folder must not be replaced by a new file.
        QVERIFY(CreateTables().isEmpty());
        QVERIFY(UpgradeTables().startsWith("설정 파일을 읽을 수 없습니다."));
        QVERIFY(QFileInfo(dir.file("Kinetrum.ini")).isDir());
    }

    void readOnlyDataFolder()
    {
        if (TestAppDir::onServer())
            QSKIP("the rights of a SQLite file's folder");
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::ExeOwner);
        QFile::remove(dir.file("Data/Kinetrum.db-shm"));
        QFile probe(dir.file("Data/probe"));
        // Root may write despite the folder's rights, and then there is nothing to test. The
        // rights are put back before the skip, which returns at once.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes to read-only folders (root)");
        }
        const QByteArray before = fileHash(dir.file("Data/Kinetrum.db"));
        const QString error = CreateTables();
        // Put back before the checks, because a failing check leaves the function and the folder
        // could not be cleaned up.
        QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }
};

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
