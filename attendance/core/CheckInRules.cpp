/*
 * Decides from plain values, without touching the database, whether a member may come in and what
 * the window shows. The two decide functions try their conditions in a fixed order, and the first
 * that applies gives the verdict and its refusal text; if none does, the member is admitted. Each
 * then appends its closing lines whatever the verdict. The remaining functions answer smaller
 * questions: a repeat visit, unusable dates and the birthday greeting.
 */
#include "attendance/core/CheckInRules.h"

#include "app/core/DateTexts.h"

#include <algorithm>
#include <cmath>

using namespace app;

namespace attendance {

namespace {

const QString Member = QStringLiteral(" 회원님");

// Both end days count as inside. A text that is no date makes the answer false, so a member with a
// broken period is refused rather than let in.
bool within(const QDate &day, const QString &start, const QString &end)
{
    const QDate first = dateFromText(start);
    const QDate last = dateFromText(end);
    return first.isValid() && last.isValid() && first <= day && day <= last;
}

bool withinTimeOfDay(const CheckInMember &member, const QTime &now)
{
    if (member.startTime.isEmpty() || member.endTime.isEmpty())
        return true;
    // Zero-padded hours and minutes sort as text in the order of time. Seconds are dropped, so an
    // end time of "21:00" still admits at 21:00:59.
    const QString time = now.toString("HH:mm");
    return member.startTime <= time && time <= member.endTime;
}

// A registration whose dates are not dates is no registration for today; it
// refuses nothing by itself. One on hold admits no one.
bool registeredForWeekday(const QList<Registration> &registrations, const QDate &today)
{
    const QString weekday = WeekdayName(today);
    // One registration has to pass all three tests by itself: a running one for other weekdays and
    // a lapsed one for today do not add up to an admission.
    for (const Registration &r : registrations)
        if (r.heldUntil.isEmpty() && within(today, r.startDate, r.endDate) && r.week.contains(weekday))
            return true;
    return false;
}

// The last day of today's hold; empty when a registration not on hold runs today, or none is held.
QString heldUntil(const QList<Registration> &registrations, const QDate &today)
{
    QString until;
    for (const Registration &r : registrations) {
        if (r.heldUntil.isEmpty() && within(today, r.startDate, r.endDate))
            return {};
        // Empty text sorts before any other, so a registration without a hold leaves until
        // unchanged, and of several holds the one with the greatest end text is kept.
        until = std::max(until, r.heldUntil);
    }
    return until;
}

QString clothLine(const CheckInMember &member, const QString &text)
{
    return member.cloth == "대여" ? text : QString();
}

CheckInResult refused(Verdict verdict, const QString &name, const QString &why)
{
    return {verdict, {{name + Member, LineTone::Plain}, {why, LineTone::Refusal}}};
}

} // namespace

bool visitedToday(const QString &newestVisitDate, bool repeatsAllowed, const QDate &today)
{
    // The dates are compared as text, so the stored InDate must have the form that DateText()
    // gives.
    return !repeatsAllowed && newestVisitDate == DateText(today);
}

CheckInResult decidePeriodVisit(const CheckInMember &member, bool visitedToday,
                                const QList<Registration> &registrations, const QDateTime &now)
{
    const QDate today = now.date();
    CheckInResult result;
    // The hold is tested first, so a member on hold is told its last day even when the period has
    // also run out.
    if (const QString until = heldUntil(registrations, today); !until.isEmpty()) {
        result = refused(Verdict::OnHold, member.name, "홀딩 기간입니다. (" + until + "까지)");
    } else if (!within(today, member.startDate, member.endDate)) {
        result = refused(Verdict::OutsidePeriod, member.name, "이용할 수 없는 기간입니다.");
    } else if (visitedToday) {
        result = refused(Verdict::AlreadyToday, member.name, "오늘은 이용하셨습니다. ");
    } else if (!withinTimeOfDay(member, now.time())) {
        result = refused(Verdict::OutsideTime, member.name, "이용할 수 없는 시간입니다. ");
    } else if (!registeredForWeekday(registrations, today)) {
        result = refused(Verdict::WrongWeekday, member.name, "이용하실 수 없는 요일입니다.");
    } else {
        // within() has already passed, so this is never negative: 0 on the last day. With 6 days
        // left the greeting gives the number, with 7 it is the plain welcome.
        const qint64 daysLeft = today.daysTo(dateFromText(member.endDate));
        const QString greeting =
            daysLeft < 7 ? member.name + Member + ' ' + QString::number(daysLeft) + "일 남았습니다."
                         : member.name + Member + " 환영합니다.";
        result = {Verdict::Admitted,
                  {{greeting, LineTone::Plain}, {"라카번호:" + member.racaNo, LineTone::Admission}}};
    }
    // Added even when the text is empty, so a period result has three lines whatever the verdict.
    result.lines.append({clothLine(member, "의류 대여 "), LineTone::Plain});
    return result;
}

CheckInResult decideCouponVisit(const CheckInMember &member, bool visitedToday)
{
    CheckInResult result;
    double usesLeft = member.jancount;
    if (usesLeft <= 0) {
        result = refused(Verdict::NoUsesLeft, member.name, "이용 하실 수 없습니다.");
    } else if (visitedToday) {
        result = refused(Verdict::AlreadyToday, member.name, "오늘은 이미 이용하셨습니다.");
    } else {
        // Only the number on display is lowered here, 5 becoming 4; the stored count is changed by
        // writeVisit(). A refused member sees the count as it stands.
        --usesLeft;
        result = {Verdict::Admitted,
                  {{member.name + Member + " 환영합니다.", LineTone::Plain},
                   {"락카번호:  " + member.racaNo, LineTone::Admission}}};
    }
    // Fifteen digits keep a count such as 1234567 readable; the default of six would show
    // 1.23457e+06.
    result.lines.append({"잔여횟수는 " + QString::number(usesLeft, 'g', 15) + " 회입니다.", LineTone::Plain});
    result.lines.append({clothLine(member, "의류 대여"), LineTone::Plain});
    return result;
}

QString periodDatesMessage(const QString &startDate, const QString &endDate)
{
    // The start date is tested first, so when both are unusable the message speaks of the start.
    if (!IsDateText(startDate))
        return "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.";
    if (!IsDateText(endDate))
        return "등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.";
    return {};
}

bool greetsBirthday(const QString &yBirthDay, double window, const QDate &today)
{
    if (!IsDateText(yBirthDay))
        return false;
    // The distance counts in both directions: a window of 3 greets from three days before the
    // birthday to three days after, and 0 on the day alone.
    return std::abs(double(today.daysTo(dateFromText(yBirthDay)))) <= window;
}

} // namespace attendance
