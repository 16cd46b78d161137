/*
 * Turns a member number typed at the kiosk into a KioskVisit to show. The member is looked up
 * first, and unknown numbers, unusable period dates and kinds other than period or coupon are
 * refused before the check-in rules are asked. Otherwise checkInMember decides, and on admission a
 * second query adds the remaining days or uses and the locker. A refusal is a normal result and
 * returns true.
 */
#include "members/core/KioskCheckIn.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"
#include "attendance/core/CheckIn.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;
using namespace attendance;

namespace members {

namespace {

struct Visitor
{
    QString name;
    QString kind;
    QString startDate;
    QString endDate;
    QString photo;
    QString birthday;
};

// *found stays false for a number no member has.
bool readVisitor(const QString &connectionName, const QString &gono, Visitor *visitor, bool *found,
                 QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    if (!runStatement(q,
                      "SELECT Name, Gubun, StartDate, EndDate, imgpath, yBirthDay FROM Gomast WHERE Gono = ?",
                      {gono}, error))
        return false;
    *found = q.next();
    // An unknown number is an answer, not a failure, so the caller must look at *found before
    // using *visitor.
    if (!*found)
        return true;
    *visitor = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                q.value(3).toString(), q.value(4).toString(), q.value(5).toString()};
    return true;
}

// Read after the check-in, so the uses left count this visit.
bool readAdmission(const QString &connectionName, const QString &gono, CheckInKind kind, const QDate &today,
                   KioskVisit *visit, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    if (!runStatement(q, "SELECT EndDate, Jancount, RacaNo FROM Gomast WHERE Gono = ?", {gono}, error))
        return false;
    // If the row is no longer there, the visit simply goes without remaining and locker.
    if (!q.next())
        return true;
    // An EndDate of 13 March read on 1 March gives 12 days, and on the last day itself 0. Coupon
    // uses are stored as a number that may have a fraction: 3.0 shows as "3", 2.5 as "2.5".
    visit->remaining = kind == CheckInKind::Period
                           ? QString("남은 기간 %1일").arg(today.daysTo(dateFromText(q.value(0).toString())))
                           : QString("남은 횟수 %1회").arg(QString::number(q.value(1).toDouble(), 'g', 15));
    visit->locker = q.value(2).toString();
    return true;
}

// Puts the name on a plain first line and each reason on a refusal line of its own. The flag ruled
// stays false, since the check-in rules were not asked.
KioskVisit refusedMember(const QString &name, const QStringList &why)
{
    KioskVisit visit;
    visit.name = name;
    visit.result.lines.append({name + " 회원님", LineTone::Plain});
    for (const QString &line : why)
        visit.result.lines.append({line, LineTone::Refusal});
    return visit;
}

} // namespace

KioskVisit kioskRefusal(const QString &line)
{
    KioskVisit visit;
    visit.result.lines.append({line, LineTone::Refusal});
    return visit;
}

bool kioskCheckIn(const QString &connectionName, const QString &gono, const KioskSettings &settings,
                  const QDateTime &now, KioskVisit *visit, QString *error)
{
    Visitor visitor;
    bool found = false;
    if (!readVisitor(connectionName, gono, &visitor, &found, error))
        return false;
    if (!found) {
        *visit = kioskRefusal("등록되지 않은 번호입니다.");
        return true;
    }
    CheckInKind kind = CheckInKind::Period;
    if (visitor.kind == "기간회원") {
        // Only period members need valid dates. The message separates its paragraphs with "\r\r",
        // and each becomes one line on the kiosk.
        const QString problem = periodDatesMessage(visitor.startDate, visitor.endDate);
        if (!problem.isEmpty()) {
            *visit = refusedMember(visitor.name, problem.split("\r\r"));
            return true;
        }
    } else if (visitor.kind == "쿠폰회원") {
        kind = CheckInKind::Coupon;
    } else {
        // A general member buys at the desk; a member without a kind is the desk's to sort out.
        *visit = refusedMember(visitor.name, {"안내 데스크에서 접수해 주세요."});
        return true;
    }
    // Filled apart from *visit, which is assigned only at the end, so a storage failure on the way
    // leaves the caller's visit untouched.
    KioskVisit checked;
    checked.ruled = true;
    checked.name = visitor.name;
    checked.photo = visitor.photo;
    if (!checkInMember(connectionName, gono, kind, settings.repeatsAllowed, now, &checked.result, error))
        return false;
    // Asked only after an admission, because remaining and locker are meant to stay empty on a
    // refusal.
    if (checked.result.admitted() && !readAdmission(connectionName, gono, kind, now.date(), &checked, error))
        return false;
    if (greetsBirthday(visitor.birthday, settings.birthdayWindow, now.date()))
        checked.result.lines.append({"생일[" + visitor.birthday + "] 을 축하드립니다.", LineTone::Admission});
    *visit = checked;
    return true;
}

} // namespace members
