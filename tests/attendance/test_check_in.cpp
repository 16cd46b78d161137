/*
 * Runs checkInMember() against a test database and checks both the verdict and what is stored. A
 * test opens a DeskFixture, inserts a member and, for period members, a registration, calls the
 * checkIn() helper, then reads the Visit rows and the member's counters. An admitted visit must
 * change both; a refusal or an error must change neither. The clock is fixed to Friday 2024-03-15,
 * 09:00, and the sample dates are laid out around that day.
 */
#include "DeskFixture.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "attendance/core/CheckIn.h"
#include "attendance/core/CheckInRules.h"
#include "sales/core/Holds.h"
#include "tests/support/ConcurrentDesk.h"

#include <QTest>

using namespace app;
using namespace attendance;

namespace {

// The period covers the fixed day and the last visit lies five days before it, so nothing here
// stands in the way of admission. The counter starts at 4, so an admitted visit shows as 5.
const QVariantMap PeriodMember{{"Name", "홍길동"},        {"Gubun", "기간회원"}, {"StartDate", "2024-03-01"},
                               {"EndDate", "2024-03-31"}, {"RacaNo", "12"},      {"Incount", 4},
                               {"LastDate", "2024-03-10"}};
// Names all seven weekdays, so the weekday check passes whatever the fixed day is.
const QVariantMap AllWeek{
    {"Gono", "00001"}, {"StartDate", "2024-03-01"}, {"EndDate", "2024-03-31"}, {"Week", "월화수목금토일"}};

// Always checks in member 00001 at the fixed time. A failed call hands its message to the caller
// when a pointer is given and otherwise logs it as a warning, so an unexpected failure still
// appears in the output. The verdict means something only when the call succeeded.
CheckInResult checkIn(CheckInKind kind, bool repeatsAllowed = false, QString *error = nullptr)
{
    CheckInResult result;
    QString why;
    if (!checkInMember(TDm::ConnectionName, "00001", kind, repeatsAllowed, Clock::now(), &result, &why) &&
        error)
        *error = why;
    else if (!why.isEmpty())
        qWarning("%s", qPrintable(why));
    return result;
}

} // namespace

class TestCheckIn : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(DeskFixture::Now); }
    void cleanup() { Clock::clearFixed(); }

    void admittedPeriodMemberLeavesAVisitAndTheCounters()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", PeriodMember));
        QVERIFY(desk.insert("Registry", AllWeek));

        QCOMPARE(checkIn(CheckInKind::Period).verdict, Verdict::Admitted);

        QCOMPARE(desk.count("Visit"), 1);
        // Joins the columns into one string so that a single comparison covers the row. The
        // visit's own Incount is 1, while the member's counter goes from 4 to 5.
        QCOMPARE(
            desk.scalar("SELECT Gono || '|' || Name || '|' || CAST(Incount AS INTEGER) || '|' || InDate || "
                        "'|' || InMonth || '|' || InTime || '|' || InWeek FROM Visit")
                .toString(),
            "00001|홍길동|1|2024-03-15|2024-03|09:00:00|금");
        QCOMPARE(desk.member("Incount").toInt(), 5);
        QCOMPARE(desk.member("LastDate").toString(), "2024-03-15");
    }

    // The second visit of a day is refused unless the club allows it; the
    // newest visit is the newest by date, whatever order the rows were written in.
    // During a hold the period check-in refuses with the hold's last day and writes nothing; once the
    // hold is cancelled the member is admitted again.
    void heldMemberIsRefusedUntilTheHoldIsCancelled()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", PeriodMember));
        QVERIFY(desk.insert("Registry", AllWeek));
        // putOnHold() takes the registration's row number, which the database assigns, so it is
        // read back first.
        const qint64 registration = desk.scalar("SELECT No FROM Registry").toLongLong();
        QString error;
        QVERIFY2(sales::putOnHold(TDm::ConnectionName, registration, {"2024-03-15", "2024-03-20", "부상"}, 30,
                                  "김직원", DeskFixture::Now, &error),
                 qPrintable(error));

        const CheckInResult held = checkIn(CheckInKind::Period);
        QCOMPARE(held.verdict, Verdict::OnHold);
        QCOMPARE(held.lines.value(1).text, "홀딩 기간입니다. (2024-03-20까지)");
        QCOMPARE(desk.count("Visit"), 0);
        // A refusal leaves no visit behind, which is also why the check-in after the cancellation
        // is not turned down as a second one that day.
        QCOMPARE(desk.member("Incount").toInt(), 4);

        const qint64 hold = desk.scalar("SELECT No FROM Holding").toLongLong();
        QVERIFY2(sales::cancelHold(TDm::ConnectionName, hold, DeskFixture::Today, &error), qPrintable(error));
        QCOMPARE(checkIn(CheckInKind::Period).verdict, Verdict::Admitted);
        QCOMPARE(desk.count("Visit"), 1);
    }

    void secondVisitOfTheDay()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", PeriodMember));
        QVERIFY(desk.insert("Registry", AllWeek));
        QVERIFY(desk.insert("Visit", {{"Gono", "00001"}, {"InDate", "2024-03-15"}, {"InTime", "07:00:00"}}));
        // The older visit is inserted last. A lookup by insertion order would find 03-10 and admit
        // the member again.
        QVERIFY(desk.insert("Visit", {{"Gono", "00001"}, {"InDate", "2024-03-10"}, {"InTime", "07:00:00"}}));

        QCOMPARE(checkIn(CheckInKind::Period).verdict, Verdict::AlreadyToday);
        QCOMPARE(desk.count("Visit"), 2);
        QCOMPARE(desk.member("Incount").toInt(), 4);

        // The same data with repeats allowed: the verdict changes, and visit and counter both move
        // on by one.
        QCOMPARE(checkIn(CheckInKind::Period, true).verdict, Verdict::Admitted);
        QCOMPARE(desk.count("Visit"), 3);
        QCOMPARE(desk.member("Incount").toInt(), 5);
    }

    // Checked in at another desk at the same moment: this desk waits for that visit, then refuses the repeat.
    void twoDesksAtOnceGiveOneVisit()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Gubun", "쿠폰회원"}, {"Jancount", 3}}));
        ConcurrentDesk other(
            {"INSERT INTO Visit (Gono, InDate, InTime) VALUES ('00001', '2024-03-15', '08:59:59')",
             "UPDATE Gomast SET Incount = Incount + 1, Jancount = Jancount - 1, "
             "LastDate = '2024-03-15' WHERE Gono = '00001'"});
        QVERIFY(other.start());
        // The verdict is kept in a variable and compared after finish(), because a failing
        // QCOMPARE returns at once and would skip finish().
        const Verdict verdict = checkIn(CheckInKind::Coupon).verdict;
        QVERIFY(other.finish());
        QCOMPARE(verdict, Verdict::AlreadyToday);
        QCOMPARE(desk.count("Visit"), 1);
        // Only the other desk's changes may show: 3 uses become 2 and the visit counter becomes 1.
        // A second deduction would leave 1 use.
        QCOMPARE(desk.member("Jancount").toInt(), 2);
        QCOMPARE(desk.member("Incount").toInt(), 1);
    }

    void registrationWithoutDatesRefusesWithoutAnError()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", PeriodMember));
        // The weekday matches the fixed Friday, so the refusal comes from the dates, which cannot
        // be read. It has to arrive as an ordinary verdict with no error text.
        QVERIFY(desk.insert("Registry",
                            {{"Gono", "00001"}, {"StartDate", "3월"}, {"EndDate", ""}, {"Week", "금"}}));

        QString error;
        QCOMPARE(checkIn(CheckInKind::Period, false, &error).verdict, Verdict::WrongWeekday);
        QCOMPARE(error, "");
        QCOMPARE(desk.count("Visit"), 0);
    }

    void couponMembersLastUse()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Name", "홍길동"}, {"Gubun", "쿠폰회원"}, {"Jancount", 1}}));

        const CheckInResult last = checkIn(CheckInKind::Coupon);
        QCOMPARE(last.verdict, Verdict::Admitted);
        // The line shows the number left after this visit, not before it.
        QCOMPARE(last.lines.value(2).text, "잔여횟수는 0 회입니다.");
        QCOMPARE(desk.member("Jancount").toInt(), 0);
        QCOMPARE(desk.member("Incount").toInt(), 1);
        QCOMPARE(desk.member("Status").toString(), "False"); // left as it was

        // Moves to the next day; on the same day the visit just made could refuse the member
        // before the missing uses are noticed.
        Clock::setFixed(DeskFixture::Now.addDays(1));
        QCOMPARE(checkIn(CheckInKind::Coupon).verdict, Verdict::NoUsesLeft);
        QCOMPARE(desk.count("Visit"), 1);
        QCOMPARE(desk.member("Jancount").toInt(), 0);
    }

    // The visit and the member's counters are written together or not at all.
    void aFailedCounterUpdateLeavesNoVisit()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Gubun", "쿠폰회원"}, {"Jancount", 3}}));
        // Makes changes to the member row fail, so the visit cannot be completed by its counter
        // update and must not remain on its own.
        QVERIFY(desk.refuseMemberChanges(true));

        QString error;
        checkIn(CheckInKind::Coupon, false, &error);
        QVERIFY(error.contains("refused"));
        QCOMPARE(desk.count("Visit"), 0);
        QCOMPARE(desk.member("Jancount").toInt(), 3);
    }

    void memberGoneMeanwhile()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QString error;
        // No member was added, so there is no row to update. This has to be reported as an error,
        // and no visit may be left for an unknown number.
        checkIn(CheckInKind::Coupon, false, &error);
        QVERIFY(!error.isEmpty());
        QCOMPARE(desk.count("Visit"), 0);
    }
};

QTEST_GUILESS_MAIN(TestCheckIn)
#include "test_check_in.moc"
