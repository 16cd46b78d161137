#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/TableSetup.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QCryptographicHash>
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
QStringList fieldNames(const TableDef &table, const QStringList &without = {})
{
    QStringList names;
    for (const FieldDef &f : table.fields)
        if (!without.contains(f.name))
            names << f.name;
    return names;
}

// A data folder as an older release left it: the given columns missing, a row in each changed table.
void makeOldLayout(const QString &dataDir, const Missing &missing, const QStringList &skipTables = {})
{
    QDir().mkpath(dataDir);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old-layout");
        db.setDatabaseName(SqlConnection::databaseFile(dataDir));
        QVERIFY(db.open());
        QSqlQuery q(db);
        for (const TableDef &t : Schema::tables()) {
            if (skipTables.contains(t.name))
                continue;
            TableDef old = t;
            old.fields.removeIf([&](const FieldDef &f) { return missing.value(t.name).contains(f.name); });
            QVERIFY(q.exec(Schema::createTableSql(old, Backend::Sqlite)));
        }
        QVERIFY(q.exec("INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '기간회원')"));
        if (!skipTables.contains("Setup"))
            QVERIFY(q.exec("INSERT INTO Setup (Reader, ReadEnd) VALUES ('KT2220', 6)"));
        QVERIFY(q.exec("INSERT INTO Temp (Gdate, IpjangPay) VALUES ('2020-01-01', 5000)"));
        db.close();
    }
    QSqlDatabase::removeDatabase("old-layout");
}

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
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void emptyFolderGetsEveryTable()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(Schema::tables().size(), 26);
        for (const TableDef &t : Schema::tables()) {
            QCOMPARE(probe.columns(t.name), fieldNames(t));
            QCOMPARE(probe.count(t.name), t.name == "Setup" ? 1 : 0);
            for (const IndexDef &index : t.indexes) {
                QStringList parts;
                for (QSqlQuery q =
                         probe.exec(QString("PRAGMA index_xinfo(\"%1\")").arg(t.sqlIndexName(index)));
                     q.next();)
                    if (q.value("key").toInt() == 1)
                        parts << q.value("name").toString() + (q.value("desc").toInt() ? " DESC" : "") + ' ' +
                                     q.value("coll").toString();
                QStringList expected;
                for (const IndexPart &p : index.parts) {
                    const bool text = t.field(p.field)->type == FieldType::Text && index.caseInsensitive;
                    expected << p.field + (p.descending ? " DESC" : "") + ' ' + (text ? "NOCASE" : "BINARY");
                }
                QCOMPARE(parts, expected);
            }
        }
        QSqlQuery setup =
            probe.exec("SELECT Reader, Port, ReadStart, ReadEnd, BirthChk, MarryChk, BackupDate, "
                       "Printer, Port2, PrinterUse, BackupPath, TitleStr FROM Setup");
        QVERIFY(setup.next());
        QCOMPARE(setup.value("Reader").toString(), "KBWedge");
        QCOMPARE(setup.value("Port").toString(), "NONE");
        QCOMPARE(setup.value("ReadEnd").toDouble(), 5.0);
        QCOMPARE(setup.value("BackupDate").toString(), "2026-12-15");
        QCOMPARE(setup.value("PrinterUse").toInt(), 0);
        QCOMPARE(setup.value("BackupPath").toString(), dir.file("Backup"));
        QVERIFY(setup.value("TitleStr").isNull());
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), "310");
        QSqlQuery version = probe.exec("PRAGMA user_version");
        QVERIFY(version.next());
        QCOMPARE(version.value(0).toInt(), 310);
    }

    void lostIndexComesBackWithRowsKept()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        {
            ReaderConnection probe(dir.dataDir());
            probe.exec(
                "INSERT INTO Visit (Gono, InDate) VALUES ('00001', '2026-12-01'), ('00002', '2026-12-02')");
            probe.exec("DROP INDEX Visit_IGono_InDate");
        }
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(probe.count("Visit"), 2);
        QVERIFY(probe.exec("SELECT 1 FROM sqlite_master WHERE name = 'Visit_IGono_InDate'").next());
    }

    void dataFolderThatDoesNotExistYet()
    {
        TestAppDir dir;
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
        QMap<QString, QStringList> before;
        {
            ReaderConnection old(dir.dataDir());
            for (const TableDef &t : Schema::tables())
                before[t.name] = old.columns(t.name);
        }
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        for (const TableDef &t : Schema::tables())
            QCOMPARE(probe.columns(t.name), before[t.name] + missing.value(t.name));
        QSqlQuery rows =
            probe.exec("SELECT g.Name, s.Reader, s.ReadEnd, t.IpjangPay, s.BackupPath FROM Gomast g, "
                       "Setup s, Temp t");
        QVERIFY(rows.next());
        QCOMPARE(rows.value(0).toString(), "홍길동");
        QCOMPARE(rows.value(1).toString(), "KT2220");
        QCOMPARE(rows.value(2).toDouble(), 6.0);
        QCOMPARE(rows.value(3).toDouble(), 5000.0);
        QVERIFY(rows.value(4).isNull());
        QVERIFY(!rows.next());
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), "310");
        QCOMPARE(probe.scalar("PRAGMA user_version").toInt(), 310);
        // The next start finds nothing missing.
        QVERIFY(dir.prepareTables());
        QCOMPARE(probe.columns("Gomast"), before["Gomast"] + missing.value("Gomast"));
    }

    // An addition the engine refuses stops the start with a message; the
    // additions made before it go back with the transaction.
    void failedAdditionLeavesTheFileAsItWas()
    {
        TestAppDir dir;
        makeOldLayout(dir.dataDir(), {{"Gomast", {"imgpath"}}}, {"Setup"});
        {
            ReaderConnection old(dir.dataDir());
            // A table the engine cannot alter, lacking BackupPath.
            old.exec("CREATE VIRTUAL TABLE Setup USING fts5(" +
                     fieldNames(*Schema::find("Setup"), {"BackupPath"}).join(", ") + ')');
        }
        dir.writeFile("Kinetrum.ini", "[VerInfo]\nVer=2\n");
        QVERIFY(CreateTables().isEmpty());
        const QString error = UpgradeTables();
        QVERIFY2(error.startsWith("테이블에 BackupPath 항목을 추가할 수 없습니다: Setup.DB\r\r"),
                 qPrintable(error));
        ReaderConnection probe(dir.dataDir());
        QVERIFY(probe.columns("Gomast").contains("Status"));
        QVERIFY(!probe.columns("Gomast").contains("imgpath"));
        QCOMPARE(probe.scalar("PRAGMA user_version").toInt(), 0);
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("VerInfo", "Ver"), "2");
    }

    void setupRecreatedAlongsideOlderTables()
    {
        TestAppDir dir;
        makeOldLayout(dir.dataDir(), {{"Gomast", {"imgpath"}}, {"Temp", {"SalePayPoint"}}}, {"Setup"});
        dir.writeFile("Kinetrum.ini", "[VerInfo]\nVer=2\n");
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        QCOMPARE(probe.columns("Setup"), fieldNames(*Schema::find("Setup")));
        QCOMPARE(probe.count("Setup"), 1);
        QVERIFY(probe.columns("Gomast").contains("imgpath"));
        QVERIFY(probe.columns("Temp").contains("SalePayPoint"));
    }

    void refusedDataIsLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a database") << QByteArray("MZ\x90\x00 this is a spreadsheet, not a database", 40)
                                        << "데이터 파일이 손상되었거나";
        QByteArray torn = QByteArray("SQLite format 3\0", 16) + QByteArray(4000, '\xff');
        QTest::newRow("damaged") << torn << "데이터 파일이 손상되었거나";
    }
    void refusedDataIsLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        TestAppDir dir;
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
            probe.exec("PRAGMA user_version = 400");
            probe.exec("PRAGMA wal_checkpoint(TRUNCATE)");
        }
        const QByteArray before = fileHash(dir.file("Data/Kinetrum.db"));
        QVERIFY(CreateTables().contains("더 새로운 버전"));
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }

    void unreadableSettingsStopTheStart()
    {
        TestAppDir dir;
        QVERIFY(QDir().mkpath(dir.file("Kinetrum.ini")));
        QVERIFY(CreateTables().isEmpty());
        QVERIFY(UpgradeTables().startsWith("설정 파일을 읽을 수 없습니다."));
        QVERIFY(QFileInfo(dir.file("Kinetrum.ini")).isDir());
    }

    void readOnlyDataFolder()
    {
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::ExeOwner);
        QFile::remove(dir.file("Data/Kinetrum.db-shm"));
        QFile probe(dir.file("Data/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes to read-only folders (root)");
        }
        const QByteArray before = fileHash(dir.file("Data/Kinetrum.db"));
        const QString error = CreateTables();
        QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
