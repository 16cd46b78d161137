/*
 * Checks the pure check-in decisions by calling them with plain values, with no database or window
 * involved. Each data row describes a member, their registrations and a moment as short strings;
 * the helpers turn these into the structs the rules take, and turn the result back into
 * "tone:text" strings. A row therefore pins both the verdict and the exact wording, spaces
 * included. Several rows satisfy two refusals at once and so fix which one wins. The tests share
 * only constants, so their order does not matter.
 */
#include "attendance/core/CheckInRules.h"

#include <QTest>

using namespace attendance;

namespace {

// 2024-03-15 is a Friday. The weekday rows depend on that, so moving the date means reworking
// their weekday letters and end dates too.
const QDateTime FridayNine(QDate(2024, 3, 15), QTime(9, 0));

// "tone:text" per line, as the window shows them.
QStringList shown(const CheckInResult &result)
{
    // A tone missing from this table would come out as an empty name, as in ":text", and fail the
    // comparison. A new LineTone therefore needs an entry here.
    static const QHash<LineTone, QString> tones{
        {LineTone::Plain, "gray"}, {LineTone::Refusal, "red"}, {LineTone::Admission, "blue"}};
    QStringList lines;
    for (const VisitLine &line : result.lines)
        lines << tones.value(line.tone) + ':' + line.text;
    return lines;
}

// "start|end|week" per registration, and "|hold's last day" for one held today.
QList<Registration> registrations(const QStringList &rows)
{
    QList<Registration> list;
    for (const QString &row : rows) {
        const QStringList parts = row.split('|');
        // value() gives an empty string past the end of the list, so a row with three fields
        // becomes a registration with no hold. The braces fill the struct by position: start, end,
        // weekdays, hold's last day.
        list.append({parts.value(0), parts.value(1), parts.value(2), parts.value(3)});
    }
    return list;
}

CheckInMember member(const QString &endDate = "2024-03-31")
{
    // Filled by position, so a change to the field order of CheckInMember has to be repeated here.
    // The "12" is the locker number that the admitted rows expect to see.
    return {"홍길동", "2024-03-01", endDate, {}, {}, "12", {}, 0};
}

// All seven weekday letters, so a row using this is not refused for its weekday while March lasts.
const QString AllWeek = "2024-03-01|2024-03-31|월화수목금토일";

} // namespace

// Has to stand outside any namespace and before the first use of Verdict as a test column, because
// addColumn and QFETCH carry the value through the meta-type system.
Q_DECLARE_METATYPE(attendance::Verdict)

class TestCheckInRules : public QObject
{
    Q_OBJECT
private slots:
    void periodMember_data()
    {
        QTest::addColumn<QString>("endDate");
        QTest::addColumn<QString>("times"); // "start-end" of the member, or empty
        QTest::addColumn<QString>("cloth");
        QTest::addColumn<bool>("visitedToday");
        QTest::addColumn<QStringList>("registry");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QStringList>("lines");

        const QDateTime monday(QDate(2024, 3, 11), QTime(9, 0));
        // The registration still covers this Friday, so the refusal can only come from the
        // member's own end date, one day before.
        QTest::newRow("ended yesterday")
            << "2024-03-14"
            << ""
            << "" << false << QStringList{AllWeek} << FridayNine << Verdict::OutsidePeriod
            << QStringList{"gray:홍길동 회원님", "red:이용할 수 없는 기간입니다.", "gray:"};
        QTest::newRow("outside the period comes before a repeat")
            << "2024-03-14"
            << ""
            << "" << true << QStringList{AllWeek} << FridayNine << Verdict::OutsidePeriod
            << QStringList{"gray:홍길동 회원님", "red:이용할 수 없는 기간입니다.", "gray:"};
        // The space after the full stop belongs to the expected text; trimming it makes the row
        // fail.
        QTest::newRow("already today")
            << "2024-03-31"
            << ""
            << "" << true << QStringList{AllWeek} << FridayNine << Verdict::AlreadyToday
            << QStringList{"gray:홍길동 회원님", "red:오늘은 이용하셨습니다. ", "gray:"};
        QTest::newRow("10:01 against 06:00-10:00")
            << "2024-03-31"
            << "06:00-10:00"
            << "" << false << QStringList{AllWeek} << QDateTime(FridayNine.date(), QTime(10, 1))
            << Verdict::OutsideTime
            << QStringList{"gray:홍길동 회원님", "red:이용할 수 없는 시간입니다. ", "gray:"};
        // At 10:00:59 the member still gets in, while 10:01 in the row above is refused. The
        // closing minute counts in full and seconds are ignored.
        QTest::newRow("10:00 against 06:00-10:00")
            << "2024-03-31"
            << "06:00-10:00"
            << "" << false << QStringList{AllWeek} << QDateTime(FridayNine.date(), QTime(10, 0, 59))
            << Verdict::Admitted
            << QStringList{"gray:홍길동 회원님 환영합니다.", "blue:라카번호:12", "gray:"};
        // The letters stand for Tuesday and Thursday, so a Monday visit matches neither.
        QTest::newRow("화목 on a Monday")
            << "2024-03-31"
            << ""
            << "" << false << QStringList{"2024-03-01|2024-03-31|화목"} << monday << Verdict::WrongWeekday
            << QStringList{"gray:홍길동 회원님", "red:이용하실 수 없는 요일입니다.", "gray:"};
        QTest::newRow("only registration has no weekdays")
            << "2024-03-31"
            << ""
            << "" << false << QStringList{"2024-03-01|2024-03-31|"} << FridayNine << Verdict::WrongWeekday
            << QStringList{"gray:홍길동 회원님", "red:이용하실 수 없는 요일입니다.", "gray:"};
        // The Friday registration ended on the 14th and the one still running has only Monday and
        // Wednesday. Weekdays must come from a registration that covers today, not from all of
        // them pooled.
        QTest::newRow("the weekday's registration has ended")
            << "2024-03-31"
            << ""
            << "" << false << QStringList{"2024-02-01|2024-03-14|금", "2024-03-01|2024-03-31|월수"}
            << FridayNine << Verdict::WrongWeekday
            << QStringList{"gray:홍길동 회원님", "red:이용하실 수 없는 요일입니다.", "gray:"};
        // Neither "2024-3-1", which lacks the zero padding, nor the end text is accepted as a
        // date, so the full set of weekdays beside them is ignored.
        QTest::newRow("a registration without dates does not count")
            << "2024-03-31"
            << ""
            << "" << false << QStringList{"2024-3-1|없음|월화수목금토일"} << FridayNine
            << Verdict::WrongWeekday
            << QStringList{"gray:홍길동 회원님", "red:이용하실 수 없는 요일입니다.", "gray:"};
        QTest::newRow("nor does it stop a good one")
            << "2024-04-30"
            << ""
            << "" << false << QStringList{"2024-3-1|없음|금", "2024-03-01|2024-04-30|금"} << FridayNine
            << Verdict::Admitted
            << QStringList{"gray:홍길동 회원님 환영합니다.", "blue:라카번호:12", "gray:"};
        // From the 15th to the 18th is 3 days. The countdown takes the place of the welcome, and
        // the clothes line ends in a space.
        QTest::newRow("ends in 3 days, with clothes")
            << "2024-03-18"
            << ""
            << "대여" << false << QStringList{AllWeek} << FridayNine << Verdict::Admitted
            << QStringList{"gray:홍길동 회원님 3일 남았습니다.", "blue:라카번호:12", "gray:의류 대여 "};
        // The end date is inclusive: on the last day the member is admitted with 0 days left.
        QTest::newRow("ends today") << "2024-03-15"
                                    << ""
                                    << "" << false << QStringList{AllWeek} << FridayNine << Verdict::Admitted
                                    << QStringList{"gray:홍길동 회원님 0일 남았습니다.", "blue:라카번호:12",
                                                   "gray:"};
        // Seven days ahead gives the ordinary welcome again, so the countdown has to stop
        // somewhere between 3 and 7 days.
        QTest::newRow("ends in 7 days")
            << "2024-03-22"
            << ""
            << "" << false << QStringList{AllWeek} << FridayNine << Verdict::Admitted
            << QStringList{"gray:홍길동 회원님 환영합니다.", "blue:라카번호:12", "gray:"};
        // Runs to 2024-04-06 but is on hold until 2024-03-20, which includes the test's Friday.
        const QString held = "2024-03-01|2024-04-06|월화수목금토일|2024-03-20";
        QTest::newRow("on hold, before a repeat")
            << "2024-04-06"
            << ""
            << "" << true << QStringList{held} << FridayNine << Verdict::OnHold
            << QStringList{"gray:홍길동 회원님", "red:홀딩 기간입니다. (2024-03-20까지)", "gray:"};
        // The hold blocks only its own registration; the second one covers Friday and admits the
        // member.
        QTest::newRow("on hold, another registration runs")
            << "2024-04-06"
            << ""
            << "" << false << QStringList{held, AllWeek} << FridayNine << Verdict::Admitted
            << QStringList{"gray:홍길동 회원님 환영합니다.", "blue:라카번호:12", "gray:"};
        // The held registration has Friday and the running one does not. The verdict is the
        // weekday and not the hold, because an unheld registration is running.
        QTest::newRow("a held registration's weekdays do not count")
            << "2024-04-06"
            << ""
            << "" << false << QStringList{held, "2024-03-01|2024-03-31|월수"} << FridayNine
            << Verdict::WrongWeekday
            << QStringList{"gray:홍길동 회원님", "red:이용하실 수 없는 요일입니다.", "gray:"};
        QTest::newRow("clothes on a refusal too")
            << "2024-03-31"
            << ""
            << "대여" << true << QStringList{AllWeek} << FridayNine << Verdict::AlreadyToday
            << QStringList{"gray:홍길동 회원님", "red:오늘은 이용하셨습니다. ", "gray:의류 대여 "};
    }
    void periodMember()
    {
        QFETCH(QString, endDate);
        QFETCH(QString, times);
        QFETCH(QString, cloth);
        QFETCH(bool, visitedToday);
        QFETCH(QStringList, registry);
        QFETCH(QDateTime, now);
        CheckInMember m = member(endDate);
        // "06:00-10:00" splits into "06:00" and "10:00". An empty text leaves both times empty,
        // which the rules treat as no time limit.
        m.startTime = times.section('-', 0, 0);
        m.endTime = times.section('-', 1, 1);
        m.cloth = cloth;
        const CheckInResult result = decidePeriodVisit(m, visitedToday, registrations(registry), now);
        // QTEST compares with the named column of the current row and leaves the function on a
        // mismatch, so a wrong verdict is reported before its lines.
        QTEST(result.verdict, "verdict");
        QTEST(shown(result), "lines");
    }

    void couponMember_data()
    {
        QTest::addColumn<double>("usesLeft");
        QTest::addColumn<bool>("visitedToday");
        QTest::addColumn<QString>("cloth");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("none left") << 0.0 << false << "" << Verdict::NoUsesLeft
                                   << QStringList{"gray:홍길동 회원님", "red:이용 하실 수 없습니다.",
                                                  "gray:잔여횟수는 0 회입니다.", "gray:"};
        // A negative balance is refused like zero and is shown as it stands, -1.
        QTest::newRow("none left comes before a repeat")
            << -1.0 << true << "" << Verdict::NoUsesLeft
            << QStringList{"gray:홍길동 회원님", "red:이용 하실 수 없습니다.", "gray:잔여횟수는 -1 회입니다.",
                           "gray:"};
        // The balance shown is the one after this visit: 1 use left becomes 0. The locker and
        // clothes texts differ in spelling and spacing from those of a period member.
        QTest::newRow("the last use") << 1.0 << false << "대여" << Verdict::Admitted
                                      << QStringList{"gray:홍길동 회원님 환영합니다.", "blue:락카번호:  12",
                                                     "gray:잔여횟수는 0 회입니다.", "gray:의류 대여"};
        // A refused repeat uses nothing up, so 3 stays 3.
        QTest::newRow("already today") << 3.0 << true << "" << Verdict::AlreadyToday
                                       << QStringList{"gray:홍길동 회원님", "red:오늘은 이미 이용하셨습니다.",
                                                      "gray:잔여횟수는 3 회입니다.", "gray:"};
    }
    void couponMember()
    {
        QFETCH(double, usesLeft);
        QFETCH(bool, visitedToday);
        QFETCH(QString, cloth);
        CheckInMember m = member();
        m.jancount = usesLeft;
        m.cloth = cloth;
        const CheckInResult result = decideCouponVisit(m, visitedToday);
        QTEST(result.verdict, "verdict");
        QTEST(shown(result), "lines");
    }

    void repeatCountsOnlyTheNewestVisitOfToday()
    {
        const QDate today = FridayNine.date();
        QVERIFY(visitedToday("2024-03-15", false, today));
        // With the flag set, even a visit dated today does not count as a repeat.
        QVERIFY(!visitedToday("2024-03-15", true, today));
        QVERIFY(!visitedToday("2024-03-14", false, today));
        QVERIFY(!visitedToday("", false, today));
    }

    void periodDatesMustBeDates()
    {
        // The start needs two-digit month and day; "2024-3-1" gets the same message as an empty
        // start.
        QCOMPARE(periodDatesMessage("2024-3-1", "2024-03-31"),
                 "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.");
        QCOMPARE(periodDatesMessage("", "2024-03-31"),
                 "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.");
        // Well formed but not in the calendar, so the end date is checked as a real date and not
        // only by its pattern.
        QCOMPARE(periodDatesMessage("2024-03-01", "2024-02-30"),
                 "등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.");
        // An empty message means both dates are good.
        QCOMPARE(periodDatesMessage("2024-03-01", "2024-03-31"), "");
    }

    void birthdayWindow_data()
    {
        QTest::addColumn<QString>("birthday");
        QTest::addColumn<double>("window");
        QTest::addColumn<bool>("greets");
        QTest::newRow("tomorrow, window 1") << "2024-03-16" << 1.0 << true;
        // The window reaches backwards as well as forwards, so a birthday one day ago is still
        // greeted.
        QTest::newRow("yesterday, window 1") << "2024-03-14" << 1.0 << true;
        QTest::newRow("in two days, window 1") << "2024-03-17" << 1.0 << false;
        QTest::newRow("today, window 0") << "2024-03-15" << 0.0 << true;
        QTest::newRow("tomorrow, window 0") << "2024-03-16" << 0.0 << false;
        // The 16th would lie inside the window, so only the missing zero in the month keeps this
        // from being greeted.
        QTest::newRow("not a date text") << "2024-3-16" << 1.0 << false;
        QTest::newRow("none") << "" << 1.0 << false;
    }
    void birthdayWindow()
    {
        QFETCH(QString, birthday);
        QFETCH(double, window);
        QTEST(greetsBirthday(birthday, window, FridayNine.date()), "greets");
    }
};

// No widgets are used, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestCheckInRules)
#include "test_check_in_rules.moc"
