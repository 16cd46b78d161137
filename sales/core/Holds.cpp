/*
 * Puts registrations on hold and moves their end dates by the days held. Adding, shortening and
 * cancelling share one pattern: lock the rows concerned, check the request against what is stored,
 * write the Holding row, then let moveEndDate shift the registration and bring the member up to
 * date. Each runs in one transaction, so a refusal at any step undoes the earlier ones. HoldDays
 * and the end date must change by the same number of days, or a later cancellation would give back
 * the wrong amount.
 */
#include "sales/core/Holds.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"
#include "sales/core/DeskAction.h"
#include "sales/core/Registrations.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cmath>

using namespace app;

namespace sales {

namespace {

// Values as read under the lock. Both dates are valid once lockRegistration has returned true, so
// callers do arithmetic on them without checking.
struct LockedRegistration
{
    QVariant gono;
    QVariant name;
    QVariant programName;
    QDate start;
    QDate end;
};

// The registration and its member, locked for the rest of the action.
bool lockRegistration(const QString &db, const QVariant &registryNo, LockedRegistration *registration,
                      QString *error)
{
    // The registration is locked before its member, and callers that start from a hold lock that
    // first. Keep this order: two actions taking the same locks in opposite orders could block
    // each other.
    QVariantList row;
    if (!selectLockedRow(db, "SELECT Gono, Name, ProgramName, StartDate, EndDate FROM Registry WHERE No = ?",
                         {registryNo}, &row, error) ||
        !hasMember(row[0], error) || !lockMember(db, row[0], error))
        return false;
    *registration = {row[0], row[1], row[2], dateFromText(row[3].toString()),
                     dateFromText(row[4].toString())};
    if (registration->start.isValid() && registration->end.isValid())
        return true;
    *error = "등록 기간이 올바르지 않아 홀딩을 처리할 수 없습니다.\r\r등록 내용의 유효기간을 먼저 고치세요.";
    return false;
}

// `days` is signed: 5 moves an end date of 10 June to 15 June, and -5 moves it back. The shift
// starts from the end date read under the lock, so the registration must not be changed between
// lockRegistration and this call.
bool moveEndDate(const QString &db, const QVariant &registryNo, const LockedRegistration &registration,
                 int days, const QDate &today, QString *error)
{
    // The member is brought up to date after the new end date is written and in the same
    // transaction, so a failure there also undoes the date.
    return execSql(db, "UPDATE Registry SET EndDate = ? WHERE No = ?",
                   {DateText(registration.end.addDays(days)), registryNo}, error) &&
           followRegistrations(db, registration.gono, today, error);
}

bool refuse(const QString &why, QString *error)
{
    *error = why;
    return false;
}

std::optional<QDate> dateFromBox(const QString &text, const QString &message, QString *error)
{
    if (IsDateText(text))
        return dateFromText(text);
    *error = message;
    return std::nullopt;
}

// Call with the registration locked. putOnHold takes that lock before checking, so on a server two
// desks adding holds to one registration take turns, and the overlap and day count found here
// still hold at the insert.
bool checkNewHold(const QString &db, qint64 registryNo, const LockedRegistration &registration,
                  const QDate &from, const QDate &to, int limit, const QDate &today, QString *error)
{
    // A registration ending today has not ended yet and passes.
    if (registration.end < today)
        return refuse("이미 종료된 등록은 홀딩할 수 없습니다.", error);
    if (from < registration.start)
        return refuse(
            QString("홀딩 시작일이 등록 시작일(%1)보다 앞설 수 없습니다.").arg(DateText(registration.start)),
            error);
    if (from > registration.end)
        return refuse(
            QString("홀딩 시작일이 등록 종료일(%1)보다 늦을 수 없습니다.").arg(DateText(registration.end)),
            error);
    // Two periods overlap when each starts no later than the other ends. A stored hold of 10 to 14
    // June and a new one of 14 to 16 June share the 14th and are refused; a new one from the 15th
    // passes.
    QSqlQuery overlap(QSqlDatabase::database(db, false));
    if (!runStatement(overlap,
                      "SELECT HoldStart, HoldEnd FROM Holding WHERE RegistryNo = ? AND HoldStart <= ? AND "
                      "HoldEnd >= ?",
                      {registryNo, DateText(to), DateText(from)}, error))
        return false;
    if (overlap.next())
        return refuse(QString("이미 홀딩된 기간(%1 ~ %2)과 겹칩니다.")
                          .arg(overlap.value(0).toString(), overlap.value(1).toString()),
                      error);
    // An empty optional means the query failed, which is not the same as 0 days used.
    const std::optional<int> used = daysHeld(db, registryNo, error);
    if (!used)
        return false;
    // With a limit of 30 and 25 days used, a hold of 6 days makes 31 and is refused with 5 days
    // left; one of 5 days fits exactly. The message stops at 0 days left when the limit is now
    // below what was already used.
    if (*used + heldDays(from, to) > limit)
        return refuse(QString("홀딩 일수가 한도를 넘습니다.\r\r등록 하나에 %1일까지 홀딩할 수 있고, "
                              "이미 %2일을 홀딩하여 %3일이 남았습니다.")
                          .arg(limit)
                          .arg(*used)
                          .arg(std::max(0, limit - *used)),
                      error);
    return true;
}

} // namespace

int heldDays(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid() || to < from)
        return 0;
    // daysTo counts the steps between the dates, so one is added for the first day: 10 to 12 June
    // is 3 days, and a single day is 1.
    return int(from.daysTo(to)) + 1;
}

bool putOnHold(const QString &connectionName, qint64 registryNo, const HoldBoxes &boxes, double dayLimit,
               const QString &madeBy, const QDateTime &now, QString *error)
{
    // A fractional limit is rounded down, so 14.9 allows 14 days; anything below 1, negatives
    // included, turns holds off.
    const int limit = dayLimit >= 1 ? int(std::floor(dayLimit)) : 0;
    if (limit == 0)
        return refuse("홀딩을 사용하지 않도록 설정되어 있습니다.\r\r기초설정에서 최대 홀딩 일수를 정하세요.",
                      error);
    // The boxes are checked before the transaction opens, so a typing mistake is reported without
    // taking locks.
    const auto from = dateFromBox(boxes.from, "홀딩 시작일을 정확히 입력하세요", error);
    if (!from)
        return false;
    const auto to = dateFromBox(boxes.to, "홀딩 종료일을 정확히 입력하세요", error);
    if (!to)
        return false;
    const QDate today = now.date();
    if (*to < *from)
        return refuse("홀딩 종료일이 시작일보다 앞설 수 없습니다.", error);
    if (*from < today)
        return refuse("홀딩 시작일은 오늘 이후로 입력하세요.", error);
    const int days = heldDays(*from, *to);
    return inTransaction(connectionName, error, [&] {
        LockedRegistration registration;
        return lockRegistration(connectionName, registryNo, &registration, error) &&
               checkNewHold(connectionName, registryNo, registration, *from, *to, limit, today, error) &&
               execSql(
                   connectionName,
                   "INSERT INTO Holding (RegistryNo, Gono, Name, ProgramName, HoldStart, HoldEnd, HoldDays, "
                   "Reason, EndDateBefore, MadeBy, MadeAt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {registryNo, registration.gono, registration.name, registration.programName,
                    DateText(*from), DateText(*to), days, boxes.reason.trimmed(), DateText(registration.end),
                    madeBy, now.toString("yyyy-MM-dd HH:mm:ss")},
                   error) &&
               moveEndDate(connectionName, registryNo, registration, days, today, error);
    });
}

bool shortenHold(const QString &connectionName, qint64 holdNo, const QString &newEnd, const QDate &today,
                 QString *error)
{
    const auto end = dateFromBox(newEnd, "홀딩 종료일을 정확히 입력하세요", error);
    if (!end)
        return false;
    return inTransaction(connectionName, error, [&] {
        QVariantList hold;
        if (!selectLockedRow(connectionName,
                             "SELECT RegistryNo, HoldStart, HoldEnd FROM Holding WHERE No = ?", {holdNo},
                             &hold, error))
            return false;
        const QDate start = dateFromText(hold[1].toString());
        const QDate oldEnd = dateFromText(hold[2].toString());
        // The same end date is refused as well, so at least one day is always given back.
        if (*end >= oldEnd)
            return refuse(
                QString("홀딩 종료일(%1)보다 앞선 날로만 줄일 수 있습니다.").arg(hold[2].toString()), error);
        if (*end < start)
            return refuse("홀딩 종료일이 시작일보다 앞설 수 없습니다.\r\r홀딩을 없애려면 홀딩 취소를 하세요.",
                          error);
        // Days already spent on hold stay held: the member could not come on them.
        if (*end < today.addDays(-1))
            return refuse("이미 지난 홀딩 일수는 줄일 수 없습니다.", error);
        LockedRegistration registration;
        // Shortening a hold of 1 to 10 June to end on the 6th stores 6 days and moves the
        // registration back by 4, so the 10 days once added stay accounted for.
        return lockRegistration(connectionName, hold[0], &registration, error) &&
               execSql(connectionName, "UPDATE Holding SET HoldEnd = ?, HoldDays = ? WHERE No = ?",
                       {DateText(*end), heldDays(start, *end), holdNo}, error) &&
               moveEndDate(connectionName, hold[0], registration, -int(end->daysTo(oldEnd)), today, error);
    });
}

bool cancelHold(const QString &connectionName, qint64 holdNo, const QDate &today, QString *error)
{
    return inTransaction(connectionName, error, [&] {
        QVariantList hold;
        LockedRegistration registration;
        // The days to give back come from the stored row and are read before it is deleted. They
        // reflect an earlier shortening, since shortenHold rewrites HoldDays.
        return selectLockedRow(connectionName,
                               "SELECT RegistryNo, coalesce(HoldDays, 0) FROM Holding WHERE No = ?", {holdNo},
                               &hold, error) &&
               lockRegistration(connectionName, hold[0], &registration, error) &&
               execSql(connectionName, "DELETE FROM Holding WHERE No = ?", {holdNo}, error) &&
               moveEndDate(connectionName, hold[0], registration, -hold[1].toInt(), today, error);
    });
}

std::optional<int> daysHeld(const QString &connectionName, qint64 registryNo, QString *error)
{
    QVariantList row;
    // SUM over no holds is null, which coalesce turns into 0. The aggregate still returns one row,
    // so selectRow does not report a registration without holds as missing.
    if (!selectRow(connectionName, "SELECT coalesce(SUM(HoldDays), 0) FROM Holding WHERE RegistryNo = ?",
                   {registryNo}, &row, error))
        return std::nullopt;
    return row[0].toInt();
}

} // namespace sales
