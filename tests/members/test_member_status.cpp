/*
 * Checks refreshMemberStatus, which works out Gomast.Status for a given day, and the daily check
 * that tells whether a run is due. The refresh tests fill a fresh TestAppDir database through the
 * TDm connection, start the refresh by connection name and read the outcome back through a
 * separate ReaderConnection. A period member's status depends on the Registry dates, a coupon
 * member's on Jancount, and a general member's on the kind alone. The daily check rests on the
 * settings file and the day reported by Clock, so its test fixes the clock and does not depend on
 * the real date.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DailyJobs.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "members/core/MemberStatus.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/Refusal.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// Both dates are ISO text such as "2024-03-01"; an empty start means a registration stored without
// one.
struct Registration
{
    QString start, end;
};

// One member with its registrations, straight into the tables.
void addMember(const QSqlDatabase &db, const QString &gono, const QVariant &kind, const QVariant &jancount,
               const QList<Registration> &registrations, const QString &status = "unchanged")
{
    // QVERIFY returns only from the function it stands in: a failed insert marks the test as
    // failed and leaves this helper, but the calling test still runs on.
    QSqlQuery q(db);
    q.prepare("INSERT INTO Gomast (Gono, Gubun, Jancount, Status) VALUES (?, ?, ?, ?)");
    q.addBindValue(gono);
    q.addBindValue(kind);
    q.addBindValue(jancount);
    // The default "unchanged" is not a value the tests expect a refresh to write, so finding it
    // afterwards shows that the row was left alone.
    q.addBindValue(status);
    QVERIFY(q.exec());
    for (const Registration &r : registrations) {
        q.prepare("INSERT INTO Registry (Gono, StartDate, EndDate) VALUES (?, ?, ?)");
        q.addBindValue(gono);
        // A missing start has to be stored as NULL. Empty text sorts before every date and could
        // pass for a very early start, which is a different case from the one the rows describe.
        q.addBindValue(r.start.isEmpty() ? QVariant() : r.start);
        q.addBindValue(r.end);
        QVERIFY(q.exec());
    }
}
} // namespace

// Lets a test data column hold the list and QFETCH take it out again. The macro has to stand at
// global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(QList<Registration>)

class TestMemberStatus : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this after every test function and every data row, even a failed one, so a
    // clock fixed by one test cannot leak into the next.
    void cleanup() { Clock::clearFixed(); }

    // For period members the rows pin down one rule: of the registrations ending today or later,
    // the earliest known start decides, and the status is "True" when that start is not after
    // today.
    void refresh_data()
    {
        QTest::addColumn<QString>("today");
        QTest::addColumn<QVariant>("kind");
        QTest::addColumn<QVariant>("jancount");
        QTest::addColumn<QList<Registration>>("registrations");
        QTest::addColumn<QString>("status");
        const QList<Registration> march{{"2024-03-01", "2024-03-31"}};
        QTest::newRow("inside the period")
            << "2024-03-15" << QVariant("기간회원") << QVariant() << march << "True";
        // Both ends of the period count: 2024-03-01 and 2024-03-31 give "True", while the days
        // just outside, 2024-02-29 and 2024-04-01, give "False".
        QTest::newRow("first day") << "2024-03-01" << QVariant("기간회원") << QVariant() << march << "True";
        QTest::newRow("last day") << "2024-03-31" << QVariant("기간회원") << QVariant() << march << "True";
        QTest::newRow("day after") << "2024-04-01" << QVariant("기간회원") << QVariant() << march << "False";
        QTest::newRow("starts tomorrow")
            << "2024-02-29" << QVariant("기간회원") << QVariant() << march << "False";
        QTest::newRow("no registration")
            << "2024-03-15" << QVariant("기간회원") << QVariant() << QList<Registration>() << "False";
        QTest::newRow("ended yesterday, another running")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"2024-02-01", "2024-03-14"}, {"2024-03-10", "2024-04-30"}} << "True";
        // The start of an ended registration must not be paired with the end of a running one.
        // January 1 to April 30 would cover March 15, but the only running registration begins on
        // March 20.
        QTest::newRow("running one starts later")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"2024-01-01", "2024-03-14"}, {"2024-03-20", "2024-04-30"}} << "False";
        // Both registrations end after March 15, so both are candidates; March 1 wins over April 1
        // and has already passed.
        QTest::newRow("earliest running start counts")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"2024-03-01", "2024-03-20"}, {"2024-04-01", "2024-04-30"}} << "True";
        // With no start known among the running registrations, the member counts as started.
        QTest::newRow("running without a start")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"", "2024-03-31"}, {"2024-01-01", "2024-02-28"}} << "True";
        // A missing start gives way to a known one: March 20 is the earliest known start and is
        // still ahead, so the result is "False" although the other registration alone would give
        // "True".
        QTest::newRow("running without a start, another starting later")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"", "2024-03-31"}, {"2024-03-20", "2024-04-30"}} << "False";
        QTest::newRow("running without a start, another started")
            << "2024-03-15" << QVariant("기간회원") << QVariant()
            << QList<Registration>{{"", "2024-03-31"}, {"2024-03-01", "2024-04-30"}} << "True";
        QTest::newRow("coupon with none left")
            << "2024-03-15" << QVariant("쿠폰회원") << QVariant(0.0) << QList<Registration>() << "False";
        // Being above zero is not enough: 0.5 gives "False", whereas manyMembers expects a count
        // of 1 to give "True".
        QTest::newRow("coupon with half a use")
            << "2024-03-15" << QVariant("쿠폰회원") << QVariant(0.5) << QList<Registration>() << "False";
        QTest::newRow("coupon with 3")
            << "2024-03-15" << QVariant("쿠폰회원") << QVariant(3.0) << QList<Registration>() << "True";
        QTest::newRow("coupon empty count")
            << "2024-03-15" << QVariant("쿠폰회원") << QVariant() << QList<Registration>() << "False";
        QTest::newRow("coupon negative")
            << "2024-03-15" << QVariant("쿠폰회원") << QVariant(-2.0) << QList<Registration>() << "False";
        QTest::newRow("general member")
            << "2024-03-15" << QVariant("일반회원") << QVariant() << march << "Anyall";
        // The count of 3 and the March registration would give "True" for a coupon or a period
        // member, so an untouched status shows that the kind is looked at first.
        QTest::newRow("empty kind") << "2024-03-15" << QVariant() << QVariant(3.0) << march << "unchanged";
        QTest::newRow("unknown kind")
            << "2024-03-15" << QVariant("VIP") << QVariant() << march << "unchanged";
    }
    void refresh()
    {
        QFETCH(QString, today);
        QFETCH(QVariant, kind);
        QFETCH(QVariant, jancount);
        QFETCH(QList<Registration>, registrations);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->Database, "00001", kind, jancount, registrations);
        // A neighbour whose registrations must not count for the member.
        addMember(dm->Database, "00002", "기간회원", QVariant(), {{"2020-01-01", "2030-12-31"}});
        QString error;
        QList<std::pair<int, int>> steps;
        QVERIFY2(refreshMemberStatus(
                     TDm::ConnectionName, QDate::fromString(today, Qt::ISODate),
                     [&](int done, int total) {
                         steps.append({done, total});
                     },
                     &error),
                 qPrintable(error));
        ReaderConnection other(dir.dataDir());
        QTEST(other.scalar("SELECT Status FROM Gomast WHERE Gono = '00001'").toString(), "status");
        QCOMPARE(other.scalar("SELECT Status FROM Gomast WHERE Gono = '00002'").toString(), "True");
        // The total counts members looked at, not rows written: it is 2 even in the rows where
        // member 00001 keeps "unchanged".
        QCOMPARE(steps.last(), std::make_pair(2, 2));
    }

    // Numbers differing only in letter case are one member, on either back end.
    void numberCaseDoesNotMatter()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The member is stored as "a100" and the registration below as "A100"; a case-sensitive
        // match would find no registration and give "False".
        addMember(dm->Database, "a100", "기간회원", QVariant(), {});
        QSqlQuery q(dm->Database);
        QVERIFY(q.exec(
            "INSERT INTO Registry (Gono, StartDate, EndDate) VALUES ('A100', '2024-03-01', '2024-03-31')"));
        QString error;
        // The progress callback may be left empty, as here.
        QVERIFY2(refreshMemberStatus(TDm::ConnectionName, QDate(2024, 3, 15), {}, &error), qPrintable(error));
        QCOMPARE(ReaderConnection(dir.dataDir()).scalar("SELECT Status FROM Gomast").toString(), "True");
    }

    void manyMembers()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QSqlQuery q(dm->Database);
        // Numbers 1 to 12000 split evenly into three kinds of 4000, and Jancount alternates
        // between 1 and 0. Status is left out of the insert, and no Registry rows are added.
        QVERIFY(q.exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
            "INSERT INTO Gomast (Gono, Gubun, Jancount) SELECT CAST(100000 + i AS TEXT), "
            "CASE i % 3 WHEN 0 THEN '일반회원' WHEN 1 THEN '쿠폰회원' ELSE '기간회원' END, i % 2 FROM n"));
        QString error;
        QList<std::pair<int, int>> steps;
        QVERIFY(refreshMemberStatus(
            TDm::ConnectionName, QDate(2024, 3, 15),
            [&](int done, int total) {
                steps.append({done, total});
            },
            &error));
        QCOMPARE(steps.last(), std::make_pair(12000, 12000));
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.scalar("SELECT count(*) FROM Gomast WHERE Status IS NULL").toInt(), 0);
        QCOMPARE(other.scalar("SELECT count(*) FROM Gomast WHERE Status = 'Anyall'").toInt(), 4000);
        // Only coupon members with an odd number have a use left: 1, 7, 13 and so on up to 11995,
        // which makes 2000. The period members have no registration and add none.
        QCOMPARE(other.scalar("SELECT count(*) FROM Gomast WHERE Status = 'True'").toInt(), 2000);
    }

    // A status that stays is not written, and a refused write leaves every status as it was.
    void writesOnlyChangesAndAllOrNothing()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->Database, "00001", "일반회원", QVariant(), {}, "Anyall");
        addMember(dm->Database, "00002", "쿠폰회원", QVariant(2.0), {}, "False");
        addMember(dm->Database, "00003", "쿠폰회원", QVariant(0.0), {}, "True");
        // Any update of member 00001 now fails. Its status is already right, so the refresh can
        // succeed only if it does not write that row at all.
        QVERIFY(refuseWrites(dm->Database, "keep_first", "UPDATE", "Gomast", "stays as it is",
                             "NEW.Gono = '00001'"));
        QString error;
        QVERIFY2(refreshMemberStatus(TDm::ConnectionName, QDate(2024, 3, 15), {}, &error), qPrintable(error));
        ReaderConnection other(dir.dataDir());
        const QString statuses = "SELECT Status FROM Gomast ORDER BY Gono";
        // Runs the query anew on each call, so the same lambda shows the state after the first and
        // after the second refresh.
        auto read = [&] {
            QStringList all;
            for (QSqlQuery r = other.exec(statuses); r.next();)
                all << r.value(0).toString();
            return all;
        };
        QCOMPARE(read(), QStringList({"Anyall", "True", "False"}));

        QVERIFY(allowWrites(dm->Database, "keep_first", "Gomast"));
        QSqlQuery q(dm->Database);
        // These counts reverse what both coupon members should get: 00002 would turn "False" and
        // 00003 "True".
        QVERIFY(q.exec("UPDATE Gomast SET Jancount = 0 WHERE Gono = '00002'"));
        QVERIFY(q.exec("UPDATE Gomast SET Jancount = 5 WHERE Gono = '00003'"));
        // The refusal must come after the Jancount change above, which is itself an update of
        // 00003 and would be refused too.
        QVERIFY(
            refuseWrites(dm->Database, "keep_third", "UPDATE", "Gomast", "refused", "NEW.Gono = '00003'"));
        QVERIFY(!refreshMemberStatus(TDm::ConnectionName, QDate(2024, 3, 15), {}, &error));
        QVERIFY2(error.contains("refused"), qPrintable(error));
        // Member 00002 was due to become "False" and its own write was not refused; that it still
        // reads "True" shows one refused row holds back the whole run.
        QCOMPARE(read(), QStringList({"Anyall", "True", "False"}));
    }

    void emptyTableDoesNothing()
    {
        TestAppDir dir;
        dir.openDm();
        QString error;
        // With no members the refresh succeeds without reporting progress, so a caller cannot
        // count on a final call.
        bool called = false;
        QVERIFY(refreshMemberStatus(
            TDm::ConnectionName, QDate(2024, 3, 15), [&](int, int) { called = true; }, &error));
        QVERIFY(!called);
    }

    void dailyCheckAndLastRun()
    {
        TestAppDir dir;
        Clock::setFixed(QDateTime(QDate(2024, 12, 31), QTime(22, 0)));
        QVERIFY(!dailyRefreshDue()); // no settings file: never
        QString error;
        // Key 0 takes the date of the run. Key 1 is set to "False" when there is no earlier date
        // or the year has changed.
        QVERIFY(storeLastRun(&error));
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("LastExec", "0"), "2024-12-31");
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("LastExec", "1"), "False");
        QVERIFY(!dailyRefreshDue()); // same day

        // Starting over with a file that holds only key 0 makes it visible below whether
        // storeLastRun adds key 1.
        QFile::remove(AppFolders::settingsPath());
        dir.writeFile("Kinetrum.ini", "[LastExec]\n0=2024-12-30\n");
        QVERIFY(dailyRefreshDue());
        QVERIFY(dailyRefreshDue()); // stays due until the run closes
        QVERIFY(storeLastRun(&error));
        QVERIFY(!IniFile(AppFolders::settingsPath()).hasKey("LastExec", "1")); // same year
        QVERIFY(!dailyRefreshDue());

        // One day later but in a new year, so this run does write key 1, unlike the one from
        // December 30 to 31.
        Clock::setFixed(QDateTime(QDate(2025, 1, 1), QTime(9, 0)));
        QVERIFY(dailyRefreshDue());
        QVERIFY(storeLastRun(&error));
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("LastExec", "0"), "2025-01-01");
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("LastExec", "1"), "False");
    }
};

// The tests need an event-loop application object but no GUI, so they also run without a display.
QTEST_GUILESS_MAIN(TestMemberStatus)
#include "test_member_status.moc"
