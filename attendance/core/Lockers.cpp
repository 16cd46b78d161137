/*
 * Fills and empties a bank's locker table and takes a single locker through rental, change and
 * release. Three places are kept in step: the locker's row, the member's RacaNo in Gomast and the
 * history in RacaUsed. The row must already be in edit state, by startRental for a free locker,
 * when assignLocker, releaseLocker or changeLocker finishes the work through runDeskAction. Inside
 * that action the stored row is read again before the edited one is posted, because the dataset
 * may be older than the database. Steps are chained so that the first failure stops the rest and
 * leaves its text in error.
 */
#include "attendance/core/Lockers.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"
#include "attendance/core/LockerBank.h"
#include "attendance/core/LockerPages.h"
#include "sales/core/DeskAction.h"
#include "sales/core/MemberRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;
using namespace sales;

namespace attendance {

namespace {

// A table name cannot be bound as a parameter, so it becomes part of the statement text. This is
// what lets the same functions work on either bank's table.
QString tableOf(const DataTable &lockers)
{
    return Schema::sqlName(lockers.def().name);
}

// Free lockers from `first` up to the last number.
bool addLockersFrom(const QString &connection, const QString &table, int first, QString *error)
{
    // The recursive query counts from first to LockerCount and inserts one free locker per number:
    // first = 1618 adds 1618, 1619 and 1620. The starting number is produced before the limit is
    // tested, so first must not be above LockerCount, or one locker too many is added.
    return execSql(
        connection,
        "INSERT INTO " + table +
            " (RacaNo, Pay, prePay, Status) WITH RECURSIVE n(x) AS (SELECT CAST(? AS INTEGER) UNION ALL "
            "SELECT x + 1 "
            "FROM n WHERE x < ?) SELECT x, 0, 0, 0 FROM n",
        {first, LockerCount}, error);
}

// Copies the table's own error text to the caller's, so that a refresh can stand as the last step
// of an && chain.
bool refreshed(DataTable *table, QString *error)
{
    if (table->refresh())
        return true;
    *error = table->lastError();
    return false;
}

bool datesOfRental(DataTable *lockers, const QString &start, const QString &end, QString *error)
{
    // Both dates are checked before either is set, so a bad one leaves the edited row as it was.
    if (!IsDateText(start)) {
        *error = "대여시작을 정확히 입력하세요";
        return false;
    }
    if (!IsDateText(end)) {
        *error = "대여만료를 정확히 입력하세요";
        return false;
    }
    return setFields(lockers, {{"sDate", start}, {"eDate", end}}, error);
}

// Another desk may have changed the locker since the dialog opened it; one changing it
// now is waited for.
QVariantList storedLocker(const DataTable &lockers, QString *error)
{
    // The coalesce calls spare the callers any null case: a null status reads as free and a null
    // holder as an empty text. Callers take an empty list as a failed read.
    QVariantList row;
    selectLockedRow(lockers.connectionName(),
                    "SELECT coalesce(Status, 0), coalesce(Gono, '') FROM " + tableOf(lockers) +
                        " WHERE No = ?",
                    {lockers.currentKey()}, &row, error);
    return row;
}

// A failed read and a taken locker both give false; only the text in error tells them apart.
bool storedFree(const DataTable &lockers, QString *error)
{
    const QVariantList row = storedLocker(lockers, error);
    if (row.isEmpty())
        return false;
    if (!row[0].toBool())
        return true;
    *error = "다른 자리에서 이미 부여한 라카입니다.";
    return false;
}

// Being taken is not enough, since the locker may have been released and rented to someone else
// meanwhile; the holder must match too. The numbers are compared as text, so a null holder equals
// the empty text from storedLocker.
bool storedHeldBy(const DataTable &lockers, const QVariant &gono, QString *error)
{
    const QVariantList row = storedLocker(lockers, error);
    if (row.isEmpty())
        return false;
    if (row[0].toBool() && row[1].toString() == gono.toString())
        return true;
    *error = "다른 자리에서 이미 회수하거나 바꾼 라카입니다. 라카를 다시 여세요.";
    return false;
}

// Number, holder and period come from the edited row, so this must run before those fields are
// cleared. The amounts are passed in because a refund books other figures than the row holds.
bool addHistory(const DataTable &lockers, const QString &kind, const QDateTime &now, double pay,
                double deposit, QString *error)
{
    return execSql(
        lockers.connectionName(),
        "INSERT INTO RacaUsed (Gubun, GDate, GMonth, Gtime, RacaNo, Gono, Name, sDate, eDate, Pay, "
        "prePay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {kind, DateText(now.date()), now.toString("yyyy-MM"), now.toString("hh:mm"), lockers.value("RacaNo"),
         lockers.value("Gono"), lockers.value("Name"), lockers.value("sDate"), lockers.value("eDate"), pay,
         deposit},
        error);
}

bool posted(DataTable *lockers, QString *error)
{
    if (lockers->post())
        return true;
    *error = lockers->lastError();
    return false;
}

} // namespace

bool createLockers(DataTable *lockers, QString *error)
{
    const QString db = lockers->connectionName();
    // Delete and insert share one transaction, so a failed insert does not cost the bank its old
    // lockers. The dataset is refreshed only once both have gone through.
    return inTransaction(db, error,
                         [&] {
                             return execSql(db, "DELETE FROM " + tableOf(*lockers), {}, error) &&
                                    addLockersFrom(db, tableOf(*lockers), 1, error);
                         }) &&
           refreshed(lockers, error);
}

bool topUpLockers(DataTable *lockers, QString *error)
{
    const QString db = lockers->connectionName();
    return inTransaction(db, error,
                         [&] {
                             QVariantList row;
                             if (!selectRow(db, "SELECT coalesce(max(RacaNo), 0) FROM " + tableOf(*lockers),
                                            {}, &row, error))
                                 return false;
                             // An empty table gives 0 and is filled from 1; a highest number of
                             // 1600 adds 1601 to 1620. Gaps below the highest number stay. The
                             // test against LockerCount matters because addLockersFrom inserts its
                             // starting number even when that is past the limit.
                             const int highest = row[0].toInt();
                             return highest >= LockerCount ||
                                    addLockersFrom(db, tableOf(*lockers), highest + 1, error);
                         }) &&
           refreshed(lockers, error);
}

bool initializeLockers(const LockerBank &bank, DataTable *lockers, DataTable *members, QString *error)
{
    const QString db = lockers->connectionName();
    return inTransaction(db, error,
                         [&] {
                             // Members are picked by sex and not through the locker rows, so a
                             // number left behind without a locker is cleared as well.
                             return execSql(db, "DELETE FROM " + tableOf(*lockers), {}, error) &&
                                    execSql(db, "UPDATE Gomast SET RacaNo = NULL WHERE Sex = ?", {bank.sex},
                                            error);
                         }) &&
           refreshed(lockers, error) && refreshed(members, error);
}

// Asked twice for a rental: before the dialog opens, so that a refusal comes early, and again
// inside assignLocker's action, where the answer decides.
bool mayTakeLocker(const LockerBank &bank, const DataTable &lockers, const QVariant &gono, QString *refusal)
{
    // Locked within an assignment, so two desks cannot give the member a locker each.
    const QSqlDatabase db = QSqlDatabase::database(lockers.connectionName(), false);
    QSqlQuery q(db);
    if (!runStatement(q, "SELECT Sex, RacaNo FROM Gomast WHERE Gono = ?" + SqlDialect::forUpdate(db), {gono},
                      refusal))
        return false;
    const bool found = q.next();
    // An unknown member number gets the same refusal as a member of the other sex.
    if (!found || q.value(0).toString() != bank.sex) {
        *refusal = bank.wrongSex;
        return false;
    }
    // A number left behind with no locker of this bank does not count.
    if (q.value(1).toString().isEmpty())
        return true;
    // The member's RacaNo is only a hint; the rows of the bank's table decide. A member with
    // RacaNo 12 whose Gono is in no locker row passes, and assignLocker then overwrites the 12.
    QVariantList held;
    if (!selectRow(lockers.connectionName(), "SELECT count(*) FROM " + tableOf(lockers) + " WHERE Gono = ?",
                   {gono}, &held, refusal))
        return false;
    if (held[0].toInt() == 0)
        return true;
    *refusal = "이미 다른 라카를 사용중인 회원입니다.";
    return false;
}

// Changes only the row in memory; the database sees nothing until assignLocker posts it. The dates
// are left unset, as they arrive with assignLocker.
bool startRental(DataTable *lockers, const DataTable &members, QString *error)
{
    if (!lockers->edit()) {
        *error = lockers->lastError();
        return false;
    }
    if (setFields(lockers,
                  {{"Status", true},
                   {"Gono", members.value("Gono")},
                   {"Name", members.value("Name")},
                   {"Pay", 0},
                   {"prePay", 0}},
                  error))
        return true;
    // Without the cancel, a field that could not be set would leave the row half filled and still
    // in edit state.
    lockers->cancel();
    return false;
}

// Has three outcomes: nullopt when the query failed, with the reason in error, otherwise whether
// the member's row exists. Test for nullopt before reading the value.
std::optional<bool> holderIsMember(const DataTable &lockers, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(lockers.connectionName(), false));
    if (!runStatement(q, "SELECT 1 FROM Gomast WHERE Gono = ?", {lockers.value("Gono")}, error))
        return std::nullopt;
    return q.next();
}

bool assignLocker(const LockerBank &bank, DataTable *lockers, DataTable *members, const QString &start,
                  const QString &end, const QDateTime &now, QString *error)
{
    if (!datesOfRental(lockers, start, end, error))
        return false;
    // Taken out of the row beforehand, so that the steps after the post do not depend on where the
    // dataset stands by then.
    const QVariant gono = lockers->value("Gono");
    const QString number = lockers->text("RacaNo");
    const double pay = lockers->number("Pay");
    const double deposit = lockers->number("prePay");
    return runDeskAction(
        lockers, members,
        [&](QString *error) {
            // The checks come before any write. The history is then written from the row while it
            // is still being edited, the row is posted, and the member gets the number last.
            return mayTakeLocker(bank, *lockers, gono, error) && storedFree(*lockers, error) &&
                   addHistory(*lockers, "판매", now, pay, deposit, error) && posted(lockers, error) &&
                   changeMember(lockers->connectionName(), gono, "RacaNo = ?", {number}, error);
        },
        error);
}

bool releaseLocker(DataTable *lockers, DataTable *members, const QString &start, const QString &end,
                   const QDateTime &now, QString *error)
{
    // Both values are needed after the row's fields have been emptied or may have changed: the
    // holder for the member rows, the deposit for the refund.
    const QVariant gono = lockers->value("Gono");
    const double deposit = lockers->number("prePay");
    const bool released = runDeskAction(
        lockers, members,
        [&](QString *error) {
            if (!storedHeldBy(*lockers, gono, error))
                return false;
            QSqlQuery q(QSqlDatabase::database(lockers->connectionName(), false));
            // This update also answers whether the holder still exists: with no member of that
            // number it affects no row, and the refund entry below is skipped.
            if (!runStatement(q, "UPDATE Gomast SET RacaNo = NULL WHERE Gono = ?", {gono}, error))
                return false;
            const bool holderFound = q.numRowsAffected() > 0;
            // The period is put in the row just so that addHistory can pick it up, and is cleared
            // again below. A refund is booked as a negative deposit with no fee: a deposit of
            // 10000 gives Pay 0 and prePay -10000.
            if (holderFound && deposit > 0 &&
                !(setFields(lockers, {{"sDate", start}, {"eDate", end}}, error) &&
                  addHistory(*lockers, "환불", now, 0, -deposit, error)))
                return false;
            // Emptied only now, since addHistory still needed the holder and the period from the
            // row.
            return setFields(lockers,
                             {{"Status", false},
                              {"Gono", {}},
                              {"Name", {}},
                              {"sDate", {}},
                              {"eDate", {}},
                              {"Pay", 0},
                              {"prePay", 0}},
                             error) &&
                   posted(lockers, error);
        },
        error);
    // The holder need not be the member shown, whose row alone runDeskAction reads again.
    if (released && members->value("Gono") != gono)
        members->refresh();
    return released;
}

bool changeLocker(DataTable *lockers, DataTable *members, const QString &start, const QString &end,
                  QString *error)
{
    if (!datesOfRental(lockers, start, end, error))
        return false;
    const QVariant gono = lockers->value("Gono");
    // Holder and number stay the same, so the member's row needs no update and the post alone
    // stores the change. The check before it keeps the post from overwriting a locker that another
    // desk has released or given to someone else.
    return runDeskAction(
        lockers, members,
        [&](QString *error) { return storedHeldBy(*lockers, gono, error) && posted(lockers, error); }, error);
}

} // namespace attendance
