/*
 * Exercises the core helpers for resident numbers, text, dates, amounts, ini files, database
 * aliases and failure messages by comparing their results with fixed expectations. Qt Test calls
 * the private slots one after another, and a slot whose name ends in _data fills a table that the
 * slot of the same name then runs through, one row per call. The clock is the state they share: it
 * is pinned before a test and released after it. The tests that touch disk build their own
 * temporary folder, so they do not depend on files left by another test.
 */
#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/DateTexts.h"
#include "app/core/IniFile.h"
#include "app/core/ResidentNumber.h"
#include "app/core/SaleInfo.h"
#include "app/core/StorageErrors.h"
#include "app/core/SystemInfo.h"
#include "app/core/TextRules.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

// Qt Test finds the tests through the meta-object, so a new test must be a private slot, and its
// table must carry the same name plus _data. Renaming one of a pair without the other leaves
// QFETCH without its columns.
class TestHelpers : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test function and again before each table row. The pinned year matters to
    // checkJuno: ages are expected as of 2026, so with the real clock those rows would stop
    // matching when the year changes.
    void init() { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void checkJuno_data()
    {
        // The number is the input; the other columns are the expected fields of the result.
        // Rejected numbers expect empty texts and age 0, so a failed check must not leave
        // half-filled results.
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<int>("age");
        // Age counts the birth year as one, so 2026 - 1980 + 1 gives 47 whatever the month and
        // day. The check digit comes from the weights 2 to 9 and then 2 to 5: 8*2 + 1*5 + 1*7 +
        // 1*8 = 36, 36 mod 11 = 3, and 11 - 3 = 8, the last digit.
        QTest::newRow("1900s man") << "800101-1000008" << true << "남"
                                   << "1980-01-01" << 2026 - 1980 + 1;
        // The digit after the separator gives both century and sex: 1 and 2 are a man and a woman
        // born in the 1900s, and 4 is a woman born in the 2000s. That is why 05 becomes 2005 here,
        // while 75 becomes 1975 in the next row.
        QTest::newRow("2000s woman") << "050101-4000007" << true << "여"
                                     << "2005-01-01" << 22;
        QTest::newRow("1900s woman") << "751231-2000004" << true << "여"
                                     << "1975-12-31" << 52;
        QTest::newRow("blank after sixth digit") << "800101 -1000008" << true << "남"
                                                 << "1980-01-01" << 47;
        QTest::newRow("any seventh character") << "800101x1000008" << true << "남"
                                               << "1980-01-01" << 47;
        // The separator position is required: the same digits as the first row fail once nothing
        // stands between the sixth and seventh digit.
        QTest::newRow("13 digits") << "8001011000008" << false << ""
                                   << "" << 0;
        QTest::newRow("wrong check digit") << "800101-1000009" << false << ""
                                           << "" << 0;
        QTest::newRow("letter") << "80010a-1000008" << false << ""
                                << "" << 0;
        // The check digit itself is right here (the sum is 68, 68 mod 11 = 2, 11 - 2 = 9), so the
        // row fails because of the 5 alone.
        QTest::newRow("digit 5 in position 8") << "800101-5000009" << false << ""
                                               << "" << 0;
        QTest::newRow("empty") << "" << false << ""
                               << "" << 0;
        // Month 13 and day 99 pass because only the digits and the check digit count. Callers
        // therefore cannot take birthDate for a real calendar date.
        QTest::newRow("date not checked") << "801399-1000005" << true << "남"
                                          << "1980-13-99" << 47;
    }
    void checkJuno()
    {
        QFETCH(QString, number);
        const JunoCheck result = CheckJuno(number);
        QTEST(result.valid, "valid");
        QTEST(result.sex, "sex");
        QTEST(result.birthDate, "birth");
        QTEST(result.age, "age");
    }

    void textRoutines()
    {
        QCOMPARE(StripText("1,234,000", ","), "1234000");
        // Removal is a single pass: the first two letters go and the remaining "a" stays.
        QCOMPARE(StripText("aaa", "aa"), "a");
        QCOMPARE(StripText("2024-03-05", "-"), "20240305");
        // The replacement goes in exactly as given, so its trailing slash meets the one already in
        // the text and the doubled slash is kept.
        QCOMPARE(ReplaceText("/app/Data/x", "/Data", "/Images/"), "/app/Images//x");
        QCOMPARE(ReplaceText("aaaa", "aa", "b"), "bb");
        QCOMPARE(ReplaceText("Data", "data", "x"), "Data"); // case-sensitive
        // Asking for more characters than the text holds gives empty text, not the whole text as
        // QString::left would.
        QCOMPARE(LeftText("0000000000000000000000000", 26), "");
        QCOMPARE(LeftText("0000000000000000000000000", 5), "00000");
        QCOMPARE(LeftText("abc", 0), "");
        // Positions count from 1 and 0 means not found. In "a-b-c" the dashes stand at 2 and 4, so
        // the second match is 4; a third match, or match number 0, gives 0.
        QCOMPARE(FindNth("a-b-c", "-", 2), 4);
        QCOMPARE(FindNth("a-b-c", "-", 1), 2);
        QCOMPARE(FindNth("a-b-c", "-", 3), 0);
        QCOMPARE(FindNth("a-b-c", "-", 0), 0);
        QCOMPARE(FindNth("aaaa", "aa", 2), 3); // matches never overlap
        for (const QString &digit : QStringList{"0", "5", "9"})
            QVERIFY(IsDigitText(digit));
        // The last entry is an Arabic-Indic digit. Unicode classes it as a digit, so a test built
        // on QChar::isDigit would wrongly accept it.
        for (const QString &other : QStringList{"", "a", "12", "-", "٣"})
            QVERIFY(!IsDigitText(other));
    }

    void dates()
    {
        QCOMPARE(WeekdayName(QDate(2026, 12, 13)), "일");
        QCOMPARE(WeekdayName(QDate(2026, 12, 14)), "월");
        QCOMPARE(WeekdayName(QDate(2026, 12, 19)), "토");
        QCOMPARE(DateText(QDate(2024, 3, 5)), "2024-03-05");
        QVERIFY(IsDateText("2024-03-05"));
        // A leading blank is tolerated, and 29 February is accepted because 2024 is a leap year;
        // the same day in 2023 is refused below.
        QVERIFY(IsDateText(" 2024-02-29"));
        QVERIFY(!IsDateText("2024-3-5"));
        QVERIFY(!IsDateText("2023-02-29"));
        QVERIFY(!IsDateText("2024/03/05"));
        QVERIFY(!IsDateText("          "));
        QVERIFY(!IsDateText("2024-03-05x"));
    }

    void email_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::newRow("ordinary") << "hong.gildong@example.co.kr" << true;
        // The part before the at sign may be empty; the rules bear mainly on the domain, on
        // doubled dots, on blanks and on characters outside ASCII.
        QTest::newRow("nothing before at") << "@example.com" << true;
        QTest::newRow("no at") << "example.com" << false;
        QTest::newRow("domain without dot") << "a@example" << false;
        QTest::newRow("domain starts with dot") << "a@.example.com" << false;
        QTest::newRow("domain ends with dot") << "a@example.com." << false;
        QTest::newRow("dot in last two") << "a@example.c" << false;
        QTest::newRow("double dot") << "a..b@example.com" << false;
        QTest::newRow("blank") << "a b@example.com" << false;
        QTest::newRow("short domain") << "a@b.c" << false;
        QTest::newRow("hangul") << "홍@example.com" << false;
        QTest::newRow("second at") << "a@b@example.com" << false;
    }
    void email()
    {
        QFETCH(QString, address);
        QTEST(IsEmailText(address), "ok");
    }

    void amounts()
    {
        QCOMPARE(formatAmount(0), "0");
        QCOMPARE(formatAmount(999), "999");
        QCOMPARE(formatAmount(1000), "1,000");
        // formatAmount rounds to whole units, so .6 carries 1,234,567 up to 1,234,568.
        // formatAmountExact below keeps the fraction instead.
        QCOMPARE(formatAmount(1234567.6), "1,234,568");
        QCOMPARE(formatAmount(-1234567), "-1,234,567");
        QCOMPARE(formatAmountExact(1234567), "1,234,567");
        QCOMPARE(formatAmountExact(12345.5), "12,345.5");
        QCOMPARE(formatAmountExact(-1000.25), "-1,000.25");
        QCOMPARE(formatAmountExact(0), "0");
        // Guards the zeros of a whole number: dropping needless decimals must not shorten 100 to
        // 1.
        QCOMPARE(formatAmountExact(100), "100");
        // The argument is in kilobytes: 8 * 1024 * 1024 KB divided by 1024 is 8,192 MB. The next
        // case shows that a remainder of 1023 KB is cut off, not rounded up.
        QCOMPARE(memoryText(8 * 1024 * 1024), "8,192 MB");
        QCOMPARE(memoryText(1024 * 1024 + 1023), "1,024 MB");
    }

    void photoFolder_data()
    {
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("photoFolder");
        // Only a last folder called Data, in any letter case, is swapped for Images. Any other
        // path is kept whole and just gains a closing separator, so a Data higher up or inside a
        // longer name must survive.
        QTest::newRow("last folder Data") << "/gym/Data"
                                          << "/gym/Images/";
        QTest::newRow("any letter case") << "/gym/DATA"
                                         << "/gym/Images/";
        QTest::newRow("trailing separator") << "/gym/Data/"
                                            << "/gym/Images/";
        QTest::newRow("data higher up") << "/data/club/Data"
                                        << "/data/club/Images/";
        QTest::newRow("data inside a name") << "/home/dataops/Kinetrum/Data"
                                            << "/home/dataops/Kinetrum/Images/";
        QTest::newRow("last folder data2") << "/gym/data2"
                                           << "/gym/data2/";
        QTest::newRow("no data folder") << "/srv/club"
                                        << "/srv/club/";
        QTest::newRow("data only higher up") << "/Data/club/photos"
                                             << "/Data/club/photos/";
    }
    void photoFolder()
    {
        QFETCH(QString, dataDir);
        QTEST(AppFolders::photoFolderFor(dataDir), "photoFolder");
    }

    void saleInfo()
    {
        TestAppDir dir;
        // Taken before SaleInfo.ini is written, so it holds the built-in values that the later
        // comparison of home needs.
        const SaleInfo defaults = ReadSaleInfo();
        QVERIFY(!defaults.name.isEmpty());
        dir.writeFile("SaleInfo.ini", "[SalesInfo]\nName=한빛스포츠\nTel=02-123-4567\n");
        const SaleInfo read = ReadSaleInfo();
        QCOMPARE(read.name, "한빛스포츠");
        QCOMPARE(read.tel, "02-123-4567");
        // The file has no entry for home, so a missing key falls back to its own default without
        // disturbing the keys that were read.
        QCOMPARE(read.home, defaults.home);
        QVERIFY(!FileVersionText().isEmpty());
        QCOMPARE(FileVersionText().count('.'), 3);
    }

    void iniFile()
    {
        TestAppDir dir;
        const QString path = dir.file("Kinetrum.ini");
        dir.writeFile("Kinetrum.ini", "; kept\n[Gomast]\n0=Gono,80\n1=Name,120\n\n[Cnt]\n0=false\n");
        IniFile ini(path);
        QCOMPARE(ini.readString("gomast", "0"), "Gono,80"); // commas are plain text
        // The default passed is true, so getting false proves that the value came from the file
        // and that section names match in any letter case.
        QVERIFY(!ini.readBool("CNT", "0", true));
        ini.writeString("Gomast", "2", "Tel1,90");
        ini.writeString("LastExec", "0", "2026-12-15");
        QVERIFY(!IniFile(path).hasKey("LastExec", "0")); // on disk only at save()
        QVERIFY(ini.save());
        const IniFile reread(path);
        QCOMPARE(reread.keys("Gomast"), QStringList({"0", "1", "2"}));
        QCOMPARE(reread.readString("LastExec", "0"), "2026-12-15");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Saving must keep the comment line, the order and the untouched entries, as operators may
        // edit these files by hand.
        QVERIFY(f.readAll().startsWith("; kept\n[Gomast]\n0=Gono,80\n"));
        {
            // The inner block ends the object's life before the file is read again; its destructor
            // is what writes the pending value.
            IniFile forgotten(path);
            forgotten.writeBool("SOUND", "0", true);
        }
        QVERIFY(IniFile(path).readBool("SOUND", "0", false)); // a write without save() is not lost

        // Files written by older Windows installations are in the Korean code page.
        QStringEncoder cp949("CP949");
        // These bytes are not valid UTF-8, so reading them as UTF-8 would garble the name.
        dir.writeFile("Old.ini", QByteArray("[SMTP]\n2=") + QByteArray(cp949(QString("한빛"))) + "\n");
        QCOMPARE(IniFile(dir.file("Old.ini")).readString("SMTP", "2"), "한빛");
    }

    void iniThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("folderInPlace");
        QTest::newRow("a folder in its place: unreadable, never written over") << "Kinetrum.ini" << true;
        QTest::newRow("no folder to write in") << "missing/Kinetrum.ini" << false;
    }
    void iniThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, file);
        QFETCH(bool, folderInPlace);
        TestAppDir dir;
        const QString path = dir.file(file);
        // A folder with the file's own name makes both reading and writing fail, without depending
        // on permissions, which an administrator account could bypass.
        if (folderInPlace)
            QVERIFY(QDir().mkpath(path));
        IniFile ini(path);
        // A file that is simply absent is no read error; only the folder in its place is. Both
        // rows must still fail at save().
        QCOMPARE(ini.readError().isEmpty(), !folderInPlace);
        ini.writeString("VerInfo", "Ver", "310");
        QVERIFY(!ini.save());
        QVERIFY(!ini.lastError().isEmpty());
        QCOMPARE(QFileInfo(path).isDir(), folderInPlace);
        // A failed save leaves the disk as it was: the folder is still a folder, and the missing
        // parent has not been created.
        QCOMPARE(QFileInfo::exists(path), folderInPlace);
    }

    void aliasPath()
    {
        TestAppDir dir;
        // The default alias, whichever back end this run's folder points at.
        QFile::remove(dir.file("Aliases.ini"));
        // Asked before EnsureAlias has run, the path already falls back to Data in the program's
        // folder.
        QCOMPARE(GetAliasPath("Quorvel2"), dir.file("Data"));
        QVERIFY(EnsureAlias("Quorvel2"));
        QVERIFY(QFileInfo(dir.file("Data")).isDir());
        dir.writeFile("Aliases.ini", "[ quorvel2 ]\nPATH=/srv/club/Data\n");
        QVERIFY(EnsureAlias("Quorvel2")); // found by trimmed, lower-cased name: left alone
        QCOMPARE(GetAliasPath("Quorvel2"), "/srv/club/Data");
        // An entry without PATH takes the same fallback as a missing entry.
        dir.writeFile("Aliases.ini", "[Quorvel2]\nDRIVER=QSQLITE\n");
        QCOMPARE(GetAliasPath("Quorvel2"), dir.file("Data"));
    }

    // A server's alias is the club's: never rewritten, and no data folder made for it.
    void serverAliasIsLeftAsItIs()
    {
        TestAppDir dir;
        const QByteArray server =
            "[Quorvel2]\nDRIVER=QPSQL\nHOST=db.club.lan\nPORT=5433\nDATABASE=club\nUSER=desk1\n";
        dir.writeFile("Aliases.ini", server);
        QVERIFY(EnsureAlias("Quorvel2"));
        QFile file(dir.file("Aliases.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so even a rewrite with the same meaning would fail.
        QCOMPARE(file.readAll(), server);
        QVERIFY(!QFileInfo::exists(dir.file("Data")));
        const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
        QCOMPARE(alias.backend, Backend::Postgres);
        QCOMPARE(alias.place(), "desk1@db.club.lan:5433/club");
        // The path still gets its default for a server alias, although no such folder is made; a
        // filled path does not mean local data.
        QCOMPARE(alias.path, dir.file("Data"));
    }

    // A failure reaches the operator in words: a full disk with what to do, never an empty box.
    void failuresAreExplained_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start"); // empty: shown as it is
        const QString full = "디스크에 빈 공간이 없어 저장하지 못했습니다.";
        // The SQLite words are followed by other text, so the cause has to be recognised inside a
        // longer message.
        QTest::newRow("SQLite") << "database or disk is full 열을 가져올 수 없음" << full;
        QTest::newRow("the server")
            << "ERROR:  could not extend file \"base/16384/2619\": No space left on device" << full;
        QTest::newRow("a file") << "/club/Backup/2024-03-01.zip\rNo space left on device" << full;
        QTest::newRow("empty") << "  "
                               << "작업을 마치지 못했습니다. 프로그램이 이유를 받지 못했습니다.";
        QTest::newRow("any other") << "UNIQUE constraint failed: Gomast.Gono"
                                   << "";
    }
    void failuresAreExplained()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        const QString explained = explainedFailure(text);
        if (start.isEmpty()) {
            QCOMPARE(explained, text);
            return;
        }
        QVERIFY2(explained.startsWith(start), qPrintable(explained));
        // The original text stays at the end of the explanation, trimmed, so the technical cause
        // is not lost.
        QVERIFY(explained.endsWith(text.trimmed()) || text.trimmed().isEmpty());
    }

    // What SQLite says when its file can grow no more is recognised.
    void fullDatabaseIsRecognised()
    {
        QTemporaryDir folder;
        {
            // A named connection keeps this database apart from the default one. The block around
            // it destroys db and q before removeDatabase, which Qt requires; otherwise it warns
            // that the connection is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "full");
            db.setDatabaseName(folder.filePath("full.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE Visit (Gono TEXT)"));
            // The schema and the table's first page already use both allowed pages, so inserts
            // succeed until that page is full and the next one needs a third. This imitates a full
            // disk without filling one.
            QVERIFY(q.exec("PRAGMA max_page_count = 2"));
            bool failed = false;
            // Stopping at the first failure keeps lastError() on the failed insert, and the cap of
            // 1000 ends the loop should the limit not take hold.
            for (int i = 0; i < 1000 && !failed; ++i)
                failed = !q.exec("INSERT INTO Visit VALUES ('" + QString(200, 'x') + "')");
            QVERIFY(failed);
            QVERIFY2(explainedFailure(q.lastError().text()).startsWith("디스크에 빈 공간이 없어"),
                     qPrintable(q.lastError().text()));
        }
        QSqlDatabase::removeDatabase("full");
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include after it is required
// because a class with Q_OBJECT is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestHelpers)
#include "test_helpers.moc"
