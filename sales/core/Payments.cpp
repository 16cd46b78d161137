/*
 * Adds and saves payment rows, deletes ledger rows, and keeps the member's running totals in step.
 * Saving and deleting each hand runDeskAction a function that changes the ledger and the member
 * together and gives up at the first failing step. Deleting a payment applies the amounts and
 * points with the signs that saving used turned round.
 */
#include "sales/core/Payments.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "sales/core/DeskAction.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/MemberRows.h"

using namespace app;

namespace sales {

bool appendPayment(DataTable *ledger, const DataTable &members, QString *error)
{
    return appendMemberRow(ledger, members, {{"PayGubun", PaidInCash}, {"InPay", 0}}, error);
}

bool savePayment(DataTable *ledger, DataTable *members, const QString &paymentDate, const QDateTime &now,
                 QString *error)
{
    const QString kind = ledger->text("PayGubun");
    const double amount = ledger->number("InPay");
    // Spent points are kept as a negative number: 5000 paid from points gives -5000, which is
    // added to the balance below. Any other kind gives 0 and leaves the balance alone.
    const double points = kind == PaidFromPoints ? -amount : 0;
    // These checks and field changes come before runDeskAction, so a bad date or kind never
    // reaches the database. MiPay is 0 on a payment row, which is why deletion works from InPay.
    if (stampNewRow(ledger, paymentDate, "입금일을 정확히 입력하세요", now, error).isEmpty() ||
        !isPayKind(kind, error) ||
        !setFields(ledger,
                   {{"Gjong", PaymentRow},
                    {"GMonth", {}},
                    {"SangCode", {}},
                    {"Danga", 0},
                    {"su", 0},
                    {"OutPay", 0},
                    {"MiPay", 0},
                    {"Point", points}},
                   error))
        return false;
    const QVariant gono = ledger->value("Gono");
    return runDeskAction(
        ledger, members,
        [&](QString *error) {
            if (!hasMember(gono, error))
                return false;
            if (!ledger->post()) {
                *error = ledger->lastError();
                return false;
            }
            // Someone owing 30000 who pays 50000 ends at -20000. LastDate comes from `now`, not
            // from the payment date box.
            return changeMember(ledger->connectionName(), gono,
                                "MiPay = coalesce(MiPay, 0) - ?, BonusJanPay = coalesce(BonusJanPay, 0) + ?, "
                                "LastDate = ?",
                                {amount, points, DateText(now.date())}, error);
        },
        error);
}

bool deleteLedgerRow(DataTable *ledger, DataTable *members, QString *error)
{
    const qint64 key = rowToDelete(*ledger, error);
    if (key == 0)
        return false;
    const QString db = ledger->connectionName();
    return runDeskAction(
        ledger, members,
        [&](QString *error) {
            QVariantList row;
            // The amounts are read from the database before the DELETE, because the reversal needs
            // them once the row is gone.
            if (!selectLockedRow(
                    db,
                    "SELECT Gono, Gjong, coalesce(OutPay, 0), coalesce(InPay, 0), coalesce(MiPay, 0), "
                    "coalesce(Point, 0) FROM Inout WHERE No = ?",
                    {key}, &row, error) ||
                !execSql(db, "DELETE FROM Inout WHERE No = ?", {key}, error))
                return false;
            const QString kind = row[1].toString();
            if (kind == SaleRow)
                return hasMember(row[0], error) &&
                       changeMember(db, row[0],
                                    "OutPay = coalesce(OutPay, 0) - ?, MiPay = coalesce(MiPay, 0) - ?, "
                                    "BonusJanPay = coalesce(BonusJanPay, 0) - ?",
                                    {row[2], row[4], row[5]}, error);
            // Point is negative on a payment from points, so subtracting it gives the points back:
            // minus -5000 adds 5000.
            if (kind == PaymentRow)
                return hasMember(row[0], error) &&
                       changeMember(
                           db, row[0],
                           "MiPay = coalesce(MiPay, 0) + ?, BonusJanPay = coalesce(BonusJanPay, 0) - ?",
                           {row[3], row[5]}, error);
            return true;
        },
        error);
}

} // namespace sales
