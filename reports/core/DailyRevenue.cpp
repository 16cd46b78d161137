/*
 * Adds up a day's revenue from several tables and can store the result in Temp for the report.
 * passes() describes the work as data: a grouped statement per source and the row members its sums
 * go to. dailyRevenueRows runs the passes one after another and merges them by day, and
 * buildDailyRevenue replaces the contents of Temp with those rows. Field names, captions and
 * values() are tied together by position, so a new column has to go into the same place in the
 * three lists.
 */
#include "reports/core/DailyRevenue.h"

#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"
#include "reports/core/ReportQuery.h"

#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace reports {

namespace {

using Amount = double DailyRevenueRow::*;

// A grouped pass over one source: each day's first and second sums add to
// the named amounts. No pass meets a day twice, and no amount is written by
// two passes except the totals and ProMiPay, which add up, so adding every
// pass's sums from 0 gives the same figures as assigning where a pass is the
// first to write.
struct Pass
{
    QString sql;
    // Members that result column 1 is added to; column 0 is the day.
    QList<Amount> first;
    // Members that result column 2 is added to. It stays empty where the statement selects one
    // sum, so column 2 is not read there.
    QList<Amount> second;
};

// An empty payment drops the PayGubun condition, so rows of whatever payment count. The table and
// payment are pasted into the text, while the period stays as two named placeholders for the
// caller to bind.
QString grouped(const QString &sums, const QString &table, const QString &payment)
{
    return "SELECT Gdate, " + sums + " FROM " + table + " WHERE (GDate >= :sDate) AND (GDate <= :eDate)" +
           (payment.isEmpty() ? QString() : " AND (PayGubun = '" + payment + "')") + " GROUP BY GDate";
}

// A sum may go to several members. A Registry card day with InPay 300 and MiPay 50 adds 300 to
// proPayCredit and to totalCreditPay, and 50 to proMiPay. A RacaUsed day with Pay 50 and prePay
// 100 ends with 150 in racaPay and adds 150 to totalCashPay.
QList<Pass> passes()
{
    using R = DailyRevenueRow;
    const QString card = "신용카드";
    const QString cash = "현금";
    const QString inMi = "SUM(InPay) AS Inpay, SUM(MiPay) AS Mipay";
    const QString out = "SUM(OutPay) AS Inpay";
    return {
        {grouped(inMi, "Registry", card), {&R::proPayCredit, &R::totalCreditPay}, {&R::proMiPay}},
        {grouped(inMi, "Registry", cash), {&R::proPayCash, &R::totalCashPay}, {&R::proMiPay}},
        {grouped(out, "Inout3", card), {&R::cupPayCredit, &R::totalCreditPay}, {}},
        {grouped(out, "Inout3", cash), {&R::cupPayCash, &R::totalCashPay}, {}},
        {grouped(inMi, "Inout", card), {&R::salePayCredit, &R::totalCreditPay}, {&R::proMiPay}},
        {grouped(inMi, "Inout", cash), {&R::salePayCash, &R::totalCashPay}, {&R::proMiPay}},
        {grouped(inMi, "Inout", "적립금"), {&R::salePayPoint}, {&R::proMiPay}},
        {grouped(out, "Inout2", {}), {&R::ipjangPay, &R::totalCashPay}, {}},
        // Rent and deposit together, both as cash.
        {grouped("SUM(Pay) AS Inpay1, SUM(prePay) AS Inpay2", "RacaUsed", {}),
         {&R::racaPay, &R::totalCashPay},
         {&R::racaPay, &R::totalCashPay}},
    };
}

} // namespace

QVariantList DailyRevenueRow::values() const
{
    // Thirteen values: the day, nine takings, the two totals, then the receivables. The insert
    // binds them by position, and the dashboard cuts the takings out by position too.
    return {gdate,        proPayCash, proPayCredit, cupPayCash,   cupPayCredit,   salePayCash, salePayCredit,
            salePayPoint, ipjangPay,  racaPay,      totalCashPay, totalCreditPay, proMiPay};
}

const QStringList &dailyRevenueFields()
{
    static const QStringList fields{"Gdate",        "ProPayCash",  "ProPayCredit",  "CupPayCash",
                                    "CupPayCredit", "SalePayCash", "SalePayCredit", "SalePayPoint",
                                    "IpjangPay",    "RacaPay",     "TotalCashPay",  "TotalCreditPay",
                                    "ProMiPay"};
    return fields;
}

QList<std::pair<QString, QString>> dailyRevenueCaptions()
{
    const QStringList captions{"월일",       "등록(현금",  "등록(카드)", "쿠폰(현금)", "쿠폰(카드)",
                               "판매(현금)", "판매(카드)", "적립금사용", "입장권",     "라카금액",
                               "현금합계",   "카드합계",   "미수금액"};
    QList<std::pair<QString, QString>> pairs;
    // Pairs by index, so the captions must not outnumber the fields.
    for (qsizetype i = 0; i < captions.size(); ++i)
        pairs.append({dailyRevenueFields().at(i), captions.at(i)});
    return pairs;
}

QStringList dailyRevenueStatements()
{
    QStringList statements;
    for (const Pass &pass : passes())
        statements << pass.sql;
    return statements;
}

bool dailyRevenueRows(const QSqlDatabase &db, const QString &from, const QString &to,
                      QList<DailyRevenueRow> *rows, QString *error)
{
    // The map merges the passes by day and keeps the days sorted by their text, which gives the
    // day order of the result.
    QMap<QString, DailyRevenueRow> days;
    QSqlQuery q(db);
    // Has to be set before the query is executed; the rows are read once from front to back.
    q.setForwardOnly(true);
    for (const Pass &pass : passes()) {
        if (!q.prepare(pass.sql)) {
            *error = statementError(q.lastError());
            return false;
        }
        q.bindValue(":sDate", from);
        q.bindValue(":eDate", to);
        if (!q.exec()) {
            *error = statementError(q.lastError());
            return false;
        }
        while (q.next()) {
            const QString day = q.value(0).toString();
            if (day.isEmpty())
                continue;
            // Creates the row with zero amounts when a pass is the first to meet this day, so a
            // source without entries that day leaves its amounts at 0.
            DailyRevenueRow &row = days[day];
            row.gdate = day;
            // An empty sum reads as 0.
            for (const Amount amount : pass.first)
                row.*amount += q.value(1).toDouble();
            for (const Amount amount : pass.second)
                row.*amount += q.value(2).toDouble();
        }
    }
    *rows = days.values();
    return true;
}

bool buildDailyRevenue(const QString &connection, const QString &from, const QString &to, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(connection);
    QList<DailyRevenueRow> rows;
    // Reading comes before the transaction, so a failed read returns with Temp unchanged.
    if (!dailyRevenueRows(db, from, to, &rows, error))
        return false;
    // The lambda's queries use the same named connection as the transaction, so the delete and the
    // inserts belong to it. Its false result reports a failed statement.
    return inTransaction(connection, error, [&] {
        QSqlQuery q(db);
        // Clears the previous report first; a period without revenue therefore leaves Temp empty.
        if (!runStatement(q, "DELETE FROM Temp", {}, error))
            return false;
        // One placeholder per field, thirteen here, so the count follows the field list.
        QStringList marks;
        for (qsizetype i = 0; i < dailyRevenueFields().size(); ++i)
            marks << "?";
        const QString insert =
            "INSERT INTO Temp (" + dailyRevenueFields().join(", ") + ") VALUES (" + marks.join(", ") + ')';
        for (const DailyRevenueRow &row : rows)
            if (!runStatement(q, insert, row.values(), error))
                return false;
        return true;
    });
}

} // namespace reports
