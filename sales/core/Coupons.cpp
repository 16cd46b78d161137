/*
 * Records coupon sales and carries each one into the member's running totals, or takes it back out
 * on deletion. Saving completes the pending row first, then posts it and updates the member inside
 * runDeskAction, so both writes commit or roll back together. Deleting works from the stored row,
 * not from what the table object shows.
 */
#include "sales/core/Coupons.h"

#include "app/core/DataTable.h"
#include "sales/core/DeskAction.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/MemberRows.h"

using namespace app;

namespace sales {

bool appendCouponSale(DataTable *coupons, const DataTable &members, QString *error)
{
    return appendMemberRow(coupons, members, {{"OutPay", 0}, {"Cnt", 0}, {"PayGubun", PaidInCash}}, error);
}

bool saveCouponSale(DataTable *coupons, DataTable *members, const QString &saleDate, const QDateTime &now,
                    QString *error)
{
    const QString date = stampNewRow(coupons, saleDate, "판매일을 정확히 입력하세요", now, error);
    if (date.isEmpty() || !setFields(coupons, {{"GMonth", date.left(7)}}, error))
        return false;
    // Read before the action starts, so the totals grow by what was typed, whatever the table
    // object shows after the post.
    const QVariant gono = coupons->value("Gono");
    const double amount = coupons->number("OutPay");
    const double uses = coupons->number("Cnt");
    return runDeskAction(
        coupons, members,
        [&](QString *error) {
            if (!hasMember(gono, error))
                return false;
            if (!coupons->post()) {
                *error = coupons->lastError();
                return false;
            }
            // The values bind in placeholder order: amount once, then uses for Outcount, Jancount
            // and the CASE. With Jancount at -2 and 5 uses sold, -2 + 5 = 3 is above 0 and Status
            // becomes 'True'.
            return changeMember(
                coupons->connectionName(), gono,
                "OutPay = coalesce(OutPay, 0) + ?, Outcount = coalesce(Outcount, 0) + ?, "
                "Jancount = coalesce(Jancount, 0) + ?, "
                "Status = CASE WHEN coalesce(Jancount, 0) + ? > 0 THEN 'True' ELSE Status END",
                {amount, uses, uses, uses}, error);
        },
        error);
}

bool deleteCouponSale(DataTable *coupons, DataTable *members, QString *error)
{
    const qint64 key = rowToDelete(*coupons, error);
    if (key == 0)
        return false;
    const QString db = coupons->connectionName();
    return runDeskAction(
        coupons, members,
        [&](QString *error) {
            QVariantList row;
            // The && order matters: row is filled only once the select succeeds, and the amounts
            // must be read before the DELETE removes them.
            return selectLockedRow(
                       db, "SELECT Gono, coalesce(OutPay, 0), coalesce(Cnt, 0) FROM Inout3 WHERE No = ?",
                       {key}, &row, error) &&
                   hasMember(row[0], error) && execSql(db, "DELETE FROM Inout3 WHERE No = ?", {key}, error) &&
                   changeMember(db, row[0],
                                "OutPay = coalesce(OutPay, 0) - ?, Outcount = coalesce(Outcount, 0) - ?, "
                                "Jancount = coalesce(Jancount, 0) - ?",
                                {row[1], row[2], row[2]}, error);
        },
        error);
}

} // namespace sales
