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
void makeOldLayout(const QString &dataDir, const QMap<QString, QStringList> &missing,
                   const QStringList &skipTables = {})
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
            QVERIFY(q.exec(Schema::createTableSql(old)));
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

    void upgradeFromOldLayouts_data()
    {
        QTest::addColumn<QString>("ver");
        QTest::addColumn<bool>("startTimeAdded");
        QTest::newRow("release 1") << "1" << true;
        QTest::newRow("release 2") << "2" << false;
        QTest::newRow("letters count as 2") << "3.0a" << false;
        QTest::newRow("no settings file") << QString() << false;
    }
    void upgradeFromOldLayouts()
    {
        QFETCH(QString, ver);
        QFETCH(bool, startTimeAdded);
        TestAppDir dir;
        makeOldLayout(dir.dataDir(), {{"Gomast", {"StartTime", "EndTime", "imgpath"}},
                                      {"Setup", {"BackupPath"}},
                                      {"Temp", {"SalePayPoint"}}});
        if (!ver.isNull())
            dir.writeFile("Kinetrum.ini", ("[VerInfo]\nVer=" + ver + "\n").toUtf8());
        QVERIFY(dir.prepareTables());
        ReaderConnection probe(dir.dataDir());
        const QStringList gomast = probe.columns("Gomast");
        QVERIFY(gomast.contains("imgpath"));
        QCOMPARE(gomast.contains("StartTime"), startTimeAdded);
        QCOMPARE(gomast.contains("EndTime"), startTimeAdded);
        QVERIFY(probe.columns("Setup").contains("BackupPath"));
        QVERIFY(probe.columns("Temp").contains("SalePayPoint"));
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
        // The next start reads 310 and changes nothing.
        QVERIFY(dir.prepareTables());
        QCOMPARE(probe.columns("Gomast"), gomast);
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
        CreatedTables created;
        const QString error = CreateTables(&created);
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
        CreatedTables created;
        QVERIFY(CreateTables(&created).contains("더 새로운 버전"));
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }

    void unreadableSettingsStopTheStart()
    {
        TestAppDir dir;
        QVERIFY(QDir().mkpath(dir.file("Kinetrum.ini")));
        CreatedTables created;
        QVERIFY(CreateTables(&created).isEmpty());
        QVERIFY(UpgradeTables(created).startsWith("설정 파일을 읽을 수 없습니다."));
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
        CreatedTables created;
        const QString error = CreateTables(&created);
        QFile::setPermissions(dir.dataDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!error.isEmpty());
        QCOMPARE(fileHash(dir.file("Data/Kinetrum.db")), before);
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
