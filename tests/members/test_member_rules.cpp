/*
 * Tests the member rules against a real database in a temporary application folder, without
 * windows. A typical test opens the data module, inserts rows through plain SQL, refreshes the
 * member table, calls one rule and then reads the outcome through a second reader on the same data
 * folder, so it judges what was stored and not what the table object holds. The clock is fixed for
 * each run, because the default dates and the status rule depend on today. The pure rules (status,
 * photo names) are checked from data rows alone.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "members/core/MemberRules.h"
#include "members/core/PhotoNames.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// QVERIFY2 returns only from this helper. A failed statement marks the test as failed and prints
// the SQL, but the calling test goes on to its next line.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Two members and a row of each in every table that repeats the member number.
void fillClub(const QSqlDatabase &db, const QString &sex)
{
    // An empty sex is stored as SQL NULL, not as empty text. Member 00007 is a coupon member with
    // 5 visits and 2 uses left, 00008 a period member with 3 and 0; the counts expected in
    // deleteVisit() start from these numbers.
    exec(db, QString("INSERT INTO Gomast (Gono, Name, Sex, Gubun, Incount, Jancount) VALUES "
                     "('00007', '홍길동', %1, '쿠폰회원', 5, 2), ('00008', '임꺽정', '남', '기간회원', 3, 0)")
                 .arg(sex.isEmpty() ? "NULL" : "'" + sex + "'"));
    // Each member gets exactly one row per table, so after deleting 00007 a count of 1 for 00008
    // shows that nothing of the neighbour was touched.
    for (const char *gono : {"00007", "00008"}) {
        for (const char *table : {"Inout", "Inout3", "RacaUsed", "Registry", "Visit"})
            exec(db, QString("INSERT INTO %1 (Gono, Name) VALUES ('%2', 'x')").arg(table, gono));
    }
    // Number 12 is held by 00007 in Raca and, below, in Raca1 as well. With both taken,
    // deleteMember() can show which of the two is emptied and that the other is left alone.
    exec(db, "INSERT INTO Raca (RacaNo, Gono, Name, sDate, eDate, Pay, prePay, Status) VALUES "
             "(12, '00007', '홍길동', '2024-01-01', '2024-12-31', 30000, 10000, 1), (13, '00008', '임꺽정', "
             "NULL, NULL, 0, 0, 1)");
    exec(db, "INSERT INTO Raca1 (RacaNo, Gono, Name, Pay, Status) VALUES (12, '00007', '홍길동', 30000, 1)");
}
} // namespace

class TestMemberRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each data row as well as each plain test. Today is therefore
    // 2024-03-15 throughout, and "yesterday" and "tomorrow" in the rows below are the 14th and the
    // 16th.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0))); }
    // Runs after a failed test too, so the fixed time does not leak into whatever uses the clock
    // next.
    void cleanup() { Clock::clearFixed(); }

    // The next number is the last existing one plus one, filled with zeros up to ReadEnd digits.
    // ReadEnd 5 turns 41 into 00042, while 0 and 30 give the bare 42.
    void memberNumbers_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<double>("readEnd");
        QTest::addColumn<QString>("next"); // empty: refused
        QTest::newRow("empty table") << QStringList() << 5.0 << "00001";
        QTest::newRow("after 00041") << QStringList{"00003", "00041", "00012"} << 5.0 << "00042";
        QTest::newRow("ReadEnd 0") << QStringList{"00041"} << 0.0 << "42";
        QTest::newRow("ReadEnd 30") << QStringList{"00041"} << 30.0 << "42";
        // 999 + 1 has four digits although ReadEnd is 3: the width only pads and does not cut.
        QTest::newRow("wider than ReadEnd") << QStringList{"999"} << 3.0 << "1000";
        // As text "9" sorts after "10", so 9 is the last number and the result is 9 + 1, padded to
        // 00010. A numeric maximum would have given 00011.
        QTest::newRow("text order decides the last") << QStringList{"9", "10"} << 5.0 << "00010";
        // "A0041" sorts after "00041" because letters follow digits, and no next number can be
        // counted from it. The rule refuses instead of falling back to 00041.
        QTest::newRow("last has letters") << QStringList{"00041", "A0041"} << 5.0 << "";
        QTest::newRow("last has a slash") << QStringList{"00041", "9/1"} << 5.0 << "";
    }
    void memberNumbers()
    {
        QFETCH(QStringList, existing);
        QFETCH(double, readEnd);
        QFETCH(QString, next);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        for (const QString &gono : existing)
            exec(dm->Database, QString("INSERT INTO Gomast (Gono) VALUES ('%1')").arg(gono));
        QString error;
        const std::optional<QString> number = nextMemberNumber(TDm::ConnectionName, readEnd, &error);
        if (next.isEmpty()) {
            QVERIFY(!number);
            // In both refused rows the entry listed last is also the last in text order, so the
            // error has to name the very number that blocks the counting.
            QVERIFY(error.contains(existing.last()));
        } else {
            // The substitute text makes an unexpected refusal show up as a readable mismatch,
            // where dereferencing an empty optional would be undefined.
            QCOMPARE(number.value_or("(none)"), next);
        }
    }

    void newMemberStartsWithItsDefaults()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QString error;
        // appendNewMember() only fills a new record; the post on the next line is what stores it.
        QVERIFY(appendNewMember(dm->DbGomast, "00001", "홍길동", Clock::today(), &error));
        QVERIFY(dm->DbGomast->post());
        ReaderConnection other(dir.dataDir());
        // In SQL, joining with NULL gives NULL, so one unset field would spoil the whole text and
        // this single comparison also proves that every listed field has a value. The brackets
        // make the two dates visible as one blank each, and the four zeros are Incount, Jancount,
        // MiPay and Nai.
        QCOMPARE(
            other
                .scalar("SELECT Gono || Name || Gubun || Status || FirstDate || LastDate || Dmto || Dmyn || "
                        "'[' || StartDate || EndDate || ']' || CAST(Incount AS INTEGER) || CAST(Jancount AS "
                        "INTEGER) || "
                        "CAST(MiPay AS INTEGER) || CAST(Nai AS INTEGER) || bEm FROM Gomast")
                .toString(),
            "00001홍길동기간회원F2024-03-152024-03-15자택발송함[  ]0000양");
    }

    // A period member is active when today lies between start and end, both days included. A
    // coupon member is active while uses are left, and a general member gets Anyall with neither
    // dates nor uses.
    void statusOnConfirm_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("jancount");
        QTest::addColumn<QString>("status");
        QTest::newRow("period, running") << "기간회원"
                                         << "2024-03-01"
                                         << "2024-03-31" << 0.0 << "True";
        QTest::newRow("period, ended yesterday") << "기간회원"
                                                 << "2024-02-01"
                                                 << "2024-03-14" << 0.0 << "False";
        QTest::newRow("period, starts tomorrow") << "기간회원"
                                                 << "2024-03-16"
                                                 << "2024-04-30" << 0.0 << "False";
        QTest::newRow("period, today only") << "기간회원"
                                            << "2024-03-15"
                                            << "2024-03-15" << 0.0 << "True";
        // The 5 uses left are there on purpose: they do not make a period member active.
        QTest::newRow("period, blank dates") << "기간회원"
                                             << " "
                                             << " " << 5.0 << "False";
        // The start lies before today if read leniently, but without its leading zeros it does not
        // count as a date and the member is inactive.
        QTest::newRow("period, not a date") << "기간회원"
                                            << "2024-3-1"
                                            << "2024-03-31" << 0.0 << "False";
        QTest::newRow("coupon, none left") << "쿠폰회원"
                                           << ""
                                           << "" << 0.0 << "False";
        QTest::newRow("coupon, one left") << "쿠폰회원"
                                          << ""
                                          << "" << 1.0 << "True";
        QTest::newRow("general") << "일반회원"
                                 << ""
                                 << "" << 0.0 << "Anyall";
    }
    void statusOnConfirm()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, jancount);
        // The namespace is spelled out because inside the class the plain name finds this test
        // slot and hides the function under test.
        QTEST(members::statusOnConfirm(kind, start, end, jancount, Clock::today()), "status");
    }

    void confirmCopiesTheNameEverywhere()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillClub(dm->Database, "남");
        // The rows were inserted behind the table's back, so it must be read again before locate()
        // can find them.
        dm->DbGomast->refresh();
        QVERIFY(dm->DbGomast->locate("Gono", "00007"));
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("Name", "홍길순"));
        QString error;
        QVERIFY2(confirmMember(dm->DbGomast, &error), qPrintable(error));
        ReaderConnection other(dir.dataDir());
        for (const char *table :
             {"Gomast", "Inout", "Inout3", "Raca", "Raca1", "RacaUsed", "Registry", "Visit"}) {
            // The third placeholder is the comparison itself, which lets one text count both the
            // rows with the new name and those without it.
            const QString rows = QString("SELECT count(*) FROM %1 WHERE Gono = '%2' AND Name %3 '홍길순'");
            // This must come with the next check: a table without rows for the member would pass
            // that one without proving anything.
            QVERIFY(other.scalar(rows.arg(table, "00007", "=")).toInt() > 0);
            // IS DISTINCT FROM also counts a NULL name as different, which a plain <> would skip.
            QCOMPARE(other.scalar(rows.arg(table, "00007", "IS DISTINCT FROM")).toInt(), 0);
            QCOMPARE(other.scalar(rows.arg(table, "00008", "=")).toInt(), 0);
        }
    }

    // Confirming is all or nothing. The name change alone would succeed, but the too wide Sex in
    // the same record makes the post fail, and then no other table may carry the new name.
    void failedConfirmWritesNothing()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillClub(dm->Database, "남");
        dm->DbGomast->refresh();
        QVERIFY(dm->DbGomast->locate("Gono", "00007"));
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("Name", "홍길순"));
        QVERIFY(dm->DbGomast->setValue("Sex", "남자아님")); // wider than the field: the post fails
        QString error;
        QVERIFY(!confirmMember(dm->DbGomast, &error));
        // The record stays in edit state, so the typed values are still there to be corrected and
        // confirmed again.
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Edit);
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.scalar("SELECT count(*) FROM Inout WHERE Name = '홍길순'").toInt(), 0);
    }

    // The member's sex decides which of the two tables has its row emptied: Raca for a man, Raca1
    // for a woman and also when no sex is stored.
    void deleteMember_data()
    {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("freedBank");
        QTest::addColumn<QString>("keptBank");
        QTest::newRow("man") << "남"
                             << "Raca"
                             << "Raca1";
        QTest::newRow("empty sex") << ""
                                   << "Raca1"
                                   << "Raca";
        QTest::newRow("woman") << "여"
                               << "Raca1"
                               << "Raca";
    }
    void deleteMember()
    {
        QFETCH(QString, sex);
        QFETCH(QString, freedBank);
        QFETCH(QString, keptBank);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillClub(dm->Database, sex);
        dm->DbGomast->refresh();
        QVERIFY(dm->DbGomast->locate("Gono", "00007"));
        QString error;
        QVERIFY2(members::deleteMember(TDm::ConnectionName, dm->DbGomast->currentKey(), &error),
                 qPrintable(error));
        ReaderConnection other(dir.dataDir());
        // Raca and Raca1 are not in this list, because their rows outlive the member and are
        // checked separately below.
        for (const char *table : {"Gomast", "Inout", "Inout3", "RacaUsed", "Registry", "Visit"}) {
            QCOMPARE(other.scalar(QString("SELECT count(*) FROM %1 WHERE Gono = '00007'").arg(table)).toInt(),
                     0);
            QCOMPARE(other.scalar(QString("SELECT count(*) FROM %1 WHERE Gono = '00008'").arg(table)).toInt(),
                     1);
        }
        // The row must still exist but be blank: three empty texts followed by Pay 0, prePay 0 and
        // Status 0 read as 000. A removed row would give an empty result instead.
        QCOMPARE(
            other
                .scalar(
                    QString(
                        "SELECT coalesce(Gono, '') || coalesce(Name, '') || coalesce(sDate, '') || "
                        "CAST(Pay AS INTEGER) || CAST(prePay AS INTEGER) || Status FROM %1 WHERE RacaNo = 12")
                        .arg(freedBank))
                .toString(),
            "000");
        // The row with the same number in the other table still names the deleted member.
        QCOMPARE(other.scalar(QString("SELECT Gono FROM %1 WHERE RacaNo = 12").arg(keptBank)).toString(),
                 "00007");
        QCOMPARE(other.scalar("SELECT Gono FROM Raca WHERE RacaNo = 13").toString(), "00008");
    }

    // Removing a visit lowers Incount for both kinds of member, but only the coupon member gets a
    // use back: 5/2 becomes 4/3, and 3/0 becomes 2/0.
    void deleteVisit_data()
    {
        QTest::addColumn<QString>("gono");
        QTest::addColumn<QString>("counts");
        QTest::newRow("coupon member gets the use back") << "00007"
                                                         << "4/3";
        QTest::newRow("period member") << "00008"
                                       << "2/0";
    }
    void deleteVisit()
    {
        QFETCH(QString, gono);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillClub(dm->Database, "남");
        dm->DbGomast->refresh();
        QVERIFY(dm->DbGomast->locate("Gono", gono));
        // The table holds two visits, one per member. Seeing one proves that DbVisit follows the
        // located member, so its current key belongs to the right visit.
        QCOMPARE(dm->DbVisit->recordCount(), 1);
        QString error;
        QVERIFY(members::deleteVisit(TDm::ConnectionName, dm->DbVisit->currentKey(),
                                     dm->DbGomast->currentKey(), &error));
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.count("Visit"), 1);
        QTEST(other
                  .scalar(QString("SELECT CAST(Incount AS INTEGER) || '/' || CAST(Jancount AS INTEGER) FROM "
                                  "Gomast WHERE Gono = '%1'")
                              .arg(gono))
                  .toString(),
              "counts");
    }

    void counts()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Of three period members two are active, of two coupon members one; the general member
        // counts only towards the total of 6.
        exec(dm->Database,
             "INSERT INTO Gomast (Gubun, Status) VALUES ('기간회원', 'True'), ('기간회원', 'False'), "
             "('기간회원', 'True'), ('쿠폰회원', 'True'), ('일반회원', 'Anyall'), ('쿠폰회원', 'False')");
        QString error;
        const std::optional<MemberCounts> all = countMembers(TDm::ConnectionName, true, &error);
        QVERIFY(all);
        QCOMPARE(all->total, 6);
        QCOMPARE(all->activePeriod, 2);
        QCOMPARE(all->activeCoupon, 1);
        // With the flag off the active counts stay at 0, although two active period members exist.
        QCOMPARE(countMembers(TDm::ConnectionName, false, &error)->activePeriod, 0);
    }

    // Letters, digits, dash and underscore stay as they are and the other characters tried here
    // become percent codes. Dots are coded too, so a number made of dots cannot turn into a parent
    // folder.
    void photoNamesStayInTheFolder_data()
    {
        QTest::addColumn<QString>("gono");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("member number") << "00001"
                                       << "00001.jpg";
        QTest::newRow("card number") << "A12-b_3"
                                     << "A12-b_3.jpg";
        QTest::newRow("slash") << "12/34"
                               << "12%2F34.jpg";
        QTest::newRow("parent folder") << "../../etc/x"
                                       << "%2E%2E%2F%2E%2E%2Fetc%2Fx.jpg";
        QTest::newRow("dots only") << ".."
                                   << "%2E%2E.jpg";
        // The percent sign itself is coded, which keeps names distinct: the number 1%2F gives
        // 1%252F.jpg, while 1/ would give 1%2F.jpg.
        QTest::newRow("percent") << "1%2F"
                                 << "1%252F.jpg";
    }
    void photoNamesStayInTheFolder()
    {
        QFETCH(QString, gono);
        QTEST(AppFolders::photoFileName(gono), "fileName");
        const QString path = photoPath("/club/Images/", AppFolders::photoFileName(gono));
        QCOMPARE(QFileInfo(path).path(), "/club/Images");
        // photoPath() guards independently of the coding: it keeps only the last part of a stored
        // name, and returns an empty path when that part is no file name.
        QCOMPARE(photoPath("/club/Images/", "../../etc/passwd"), "/club/Images/passwd");
        QCOMPARE(photoPath("/club/Images/", ".."), "");
        QCOMPARE(photoPath("/club/Images/", ""), "");
    }
};

// The guiless main creates no GUI application, so nothing in these tests may build a widget. The
// generated moc file has to be included because the Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(TestMemberRules)
#include "test_member_rules.moc"
