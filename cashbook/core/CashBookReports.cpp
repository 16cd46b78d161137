/*
 * Runs the queries behind the printed reports on a query object the caller supplies, and turns its
 * current row into a plain struct. The readers take columns by position, so a SELECT list and its
 * reader must change together. The caller steps the query with next() before each read.
 */
#include "cashbook/core/CashBookReports.h"

#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "cashbook/core/CashBook.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

using namespace app;

namespace cashbook {

// Prints the stored Janpay, which runs over the whole book, so the first balance includes what
// came before the period. After appendEntry the book must be recomputed before these balances are
// right.
bool queryCashBook(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to,
                   QString *error)
{
    return runStatement(q,
                        "SELECT No2, GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay "
                        "FROM Account WHERE GDate >= ? AND GDate <= ? ORDER BY " +
                            bookOrder(db),
                        {from, to}, error);
}

CashBookLine cashBookLine(const QSqlQuery &q)
{
    return {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
            q.value(4).toString(),   q.value(5).toDouble(), q.value(6).toDouble(), q.value(7).toDouble()};
}

bool queryAccountTotals(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to,
                        QString *error)
{
    const Backend backend = SqlDialect::backendOf(db);
    // Grouped by the name stored in the entries as well, so a code entered under two names gives
    // two rows.
    return runStatement(q,
                        "SELECT GaejungCode, GaejungName, sum(Inpay), sum(Outpay) FROM Account "
                        "WHERE GDate >= ? AND GDate <= ? GROUP BY GaejungCode, GaejungName ORDER BY " +
                            SqlDialect::orderTerm(backend, "GaejungCode", false) + ", " +
                            SqlDialect::orderTerm(backend, "GaejungName", false),
                        {from, to}, error);
}

AccountTotal accountTotal(const QSqlQuery &q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()};
}

bool queryLedger(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to, QString *error)
{
    const Backend backend = SqlDialect::backendOf(db);
    // The inner join drops entries whose code is not in Gaejung, so these totals can differ from
    // the other reports. Sorting by code first keeps an account's rows together, as grouping by
    // code needs.
    return runStatement(q,
                        "SELECT G.GaejungCode, G.GaejungName, A.GDate, A.InOutText, A.Inpay, A.Outpay "
                        "FROM Gaejung G INNER JOIN Account A ON G.GaejungCode = A.GaejungCode "
                        "WHERE A.GDate >= ? AND A.GDate <= ? ORDER BY G.GaejungCode, A.GDate, " +
                            SqlDialect::orderTerm(backend, "A.No2", false) + ", A.No",
                        {from, to}, error);
}

LedgerLine ledgerLine(const QSqlQuery &q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
            q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble()};
}

} // namespace cashbook
