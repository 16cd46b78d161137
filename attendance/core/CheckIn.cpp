/*
 * Collects what the check-in rules need from the database, lets them decide and records the visit
 * of an admitted member. checkInMember() runs it all inside one inTransaction() call: it reads the
 * member, then the newest visit and the registrations where they matter, and passes them to
 * decidePeriodVisit() or decideCouponVisit(). Only an admitted result goes on to writeVisit(). The
 * helpers return false with the reason in error, and that false is handed to inTransaction() as
 * the outcome.
 */
#include "attendance/core/CheckIn.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"
#include "attendance/core/CheckInRules.h"
#include "sales/core/DeskAction.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace attendance {

namespace {

// Locked first, so a second desk checking the same member in waits here and then sees this desk's visit.
bool readMember(const QString &db, const QString &gono, CheckInMember *member, QString *error)
{
    // The SELECT list, the cells of row and the fields of CheckInMember share one order; a change
    // to one must be made in all three.
    QVariantList row;
    if (!sales::selectLockedRow(
            db,
            "SELECT Name, StartDate, EndDate, StartTime, EndTime, RacaNo, Cloth, Jancount "
            "FROM Gomast WHERE Gono = ?",
            {gono}, &row, error))
        return false;
    *member = {row[0].toString(), row[1].toString(), row[2].toString(), row[3].toString(),
               row[4].toString(), row[5].toString(), row[6].toString(), row[7].toDouble()};
    return true;
}

// Only the newest row, through the index on (Gono, InDate).
bool readNewestVisitDate(const QString &db, const QString &gono, QString *date, QString *error)
{
    // The false stops QSqlDatabase from opening a closed connection by itself.
    QSqlQuery q(QSqlDatabase::database(db, false));
    q.setForwardOnly(true);
    if (!runStatement(q, "SELECT InDate FROM Visit WHERE Gono = ? ORDER BY InDate DESC LIMIT 1", {gono},
                      error))
        return false;
    *date = q.next() ? q.value(0).toString() : QString();
    // A member without visits is no failure: the date is left empty and visitedToday() then finds
    // no match.
    return true;
}

// Each with the end of a hold that takes in today, if it has one.
bool readRegistrations(const QString &db, const QString &gono, const QDate &today,
                       QList<Registration> *registrations, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(db, false));
    q.setForwardOnly(true);
    const QString day = DateText(today);
    if (!runStatement(q,
                      "SELECT R.StartDate, R.EndDate, R.Week, (SELECT MAX(H.HoldEnd) FROM Holding H "
                      "WHERE H.RegistryNo = R.No AND H.HoldStart <= ? AND H.HoldEnd >= ?) "
                      "FROM Registry R WHERE R.Gono = ?",
                      {day, day, gono}, error))
        return false;
    while (q.next())
        registrations->append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return true;
}

// Adds the Visit row first and then changes the member; if the insert fails, the member is not
// touched. coalesce() makes a missing counter count as 0, so a null Incount becomes 1. A coupon
// visit also takes one use, 5 in Jancount becoming 4, while a period visit leaves Jancount alone.
bool writeVisit(const QString &db, const QString &gono, const QString &name, CheckInKind kind,
                const QDateTime &now, QString *error)
{
    const QString today = DateText(now.date());
    return sales::execSql(
               db,
               "INSERT INTO Visit (Gono, Name, Incount, InDate, InMonth, InTime, InWeek) "
               "VALUES (?, ?, 1, ?, ?, ?, ?)",
               {gono, name, today, today.left(7), now.time().toString("HH:mm:ss"), WeekdayName(now.date())},
               error) &&
           sales::changeMember(
               db, gono,
               kind == CheckInKind::Coupon
                   ? "Incount = coalesce(Incount, 0) + 1, Jancount = coalesce(Jancount, 0) - 1, "
                     "LastDate = ?"
                   : "Incount = coalesce(Incount, 0) + 1, LastDate = ?",
               {today}, error);
}

} // namespace

bool checkInMember(const QString &connectionName, const QString &gono, CheckInKind kind, bool repeatsAllowed,
                   const QDateTime &now, CheckInResult *result, QString *error)
{
    return inTransaction(connectionName, error, [&] {
        CheckInMember member;
        QString newestVisit;
        QList<Registration> registrations;
        // readMember() must stay first, since it takes the lock that makes the later reads
        // reliable against another desk. The newest visit is skipped when repeats are allowed and
        // the registrations are skipped for coupon members; the variables then stay empty, which
        // the rules below accept.
        if (!readMember(connectionName, gono, &member, error) ||
            (!repeatsAllowed && !readNewestVisitDate(connectionName, gono, &newestVisit, error)) ||
            (kind == CheckInKind::Period &&
             !readRegistrations(connectionName, gono, now.date(), &registrations, error)))
            return false;
        const bool repeat = visitedToday(newestVisit, repeatsAllowed, now.date());
        *result = kind == CheckInKind::Period ? decidePeriodVisit(member, repeat, registrations, now)
                                              : decideCouponVisit(member, repeat);
        // A refusal returns true as well, with its verdict in *result and nothing written. Since
        // *result is filled before the write, a caller has to check the return value before it
        // believes an admission.
        return !result->admitted() || writeVisit(connectionName, gono, member.name, kind, now, error);
    });
}

} // namespace attendance
