/*
 * Maintains the goods catalogue and records goods sales against a member. New goods get their code
 * when appended, and saveGoods goes through postNumbered in case that code is taken by then. A
 * sale is appended, filled by pickGoods or the dialog, and saved by saveGoodsSale, which works out
 * the points, posts the row and raises the member's totals in one desk action.
 */
#include "sales/core/Goods.h"

#include "app/core/DataTable.h"
#include "sales/core/CodeNumbering.h"
#include "sales/core/DeskAction.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/MemberRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace sales {

bool appendGoods(DataTable *goods, QString *error)
{
    // Numbered before the append, so a refused code leaves no half-made row behind.
    const QString code = nextCodeAfterHighest(goods, "ISangCode", "SangCode", error);
    if (code.isEmpty())
        return false;
    if (goods->append() && goods->setValue("SangCode", code) && goods->setValue("Pay", 0))
        return true;
    *error = goods->lastError();
    // The error text is taken before this cancel, which drops the row that was only partly filled.
    goods->cancel();
    return false;
}

bool saveGoods(DataTable *goods, QString *error)
{
    return postNumbered(goods, "SangCode", Numbering::AfterHighest, error);
}

bool findGoods(DataTable *goods, const QString &name)
{
    if (!goods->setIndexName("ISangPumName") || goods->isEmpty())
        return false;
    // The name index's order, so the row found is the one the list shows next.
    QSqlQuery q(QSqlDatabase::database(goods->connectionName(), false));
    // No breaks ties, so of several goods with the same name the one with the lowest number is
    // chosen.
    q.prepare("SELECT No FROM SangMast WHERE SangPumName >= ? ORDER BY SangPumName, No LIMIT 1");
    q.addBindValue(name);
    if (q.exec() && q.next() && goods->moveToKey(q.value(0).toLongLong()))
        return true;
    // Reached when no name follows, and also when the query or the move fails; the result is true
    // in these cases too.
    goods->last();
    return true;
}

bool appendGoodsSale(DataTable *ledger, const DataTable &members, QString *error)
{
    return appendMemberRow(ledger, members, {{"Gjong", SaleRow}, {"su", 1}}, error);
}

bool pickGoods(DataTable *ledger, const DataTable &goods)
{
    if (goods.recNo() < 0)
        return false;
    const QVariant price = goods.value("Pay");
    QString error;
    return setFields(ledger,
                     {{"SangCode", goods.value("SangCode")},
                      {"SangPumName", goods.value("SangPumName")},
                      {"Danga", price},
                      {"su", 1},
                      {"OutPay", price},
                      {"InPay", price},
                      {"MiPay", 0},
                      {"Point", 0},
                      {"PayGubun", PaidInCash}},
                     &error);
}

bool saveGoodsSale(DataTable *ledger, DataTable *members, const QString &saleDate, const QDateTime &now,
                   QString *error)
{
    const QString kind = ledger->text("PayGubun");
    const QString date = stampNewRow(ledger, saleDate, "매출일을 정확히 입력하세요", now, error);
    // The kind is checked before any points are worked out, because salePoints treats whatever is
    // neither cash nor card as paid from points.
    if (date.isEmpty() || !isPayKind(kind, error) ||
        !setFields(ledger, {{"Gjong", SaleRow}, {"GMonth", date.left(7)}}, error))
        return false;
    const QVariant gono = ledger->value("Gono");
    const QString db = ledger->connectionName();
    return runDeskAction(
        ledger, members,
        [&](QString *error) {
            QVariantList rates;
            if (!hasMember(gono, error) ||
                !selectRow(db, "SELECT coalesce(CashRate, 0), coalesce(CreditRate, 0) FROM Setup LIMIT 1", {},
                           &rates, error))
                return false;
            // 10000 paid in cash at a CashRate of 5 gives 500 points. Paid from points it gives
            // -10000, so the same addition to BonusJanPay below lowers the balance.
            const double points =
                salePoints(kind, ledger->number("InPay"), rates[0].toDouble(), rates[1].toDouble());
            const double total = ledger->number("OutPay");
            const double owing = ledger->number("MiPay");
            // Set before the post so that the stored row and the member's total carry the same
            // points.
            if (!setFields(ledger, {{"Point", points}}, error))
                return false;
            if (!ledger->post()) {
                *error = ledger->lastError();
                return false;
            }
            return changeMember(db, gono,
                                "OutPay = coalesce(OutPay, 0) + ?, MiPay = coalesce(MiPay, 0) + ?, "
                                "BonusJanPay = coalesce(BonusJanPay, 0) + ?",
                                {total, owing, points}, error);
        },
        error);
}

} // namespace sales
