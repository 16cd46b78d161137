/*
 * Keeps the cash book in the Account table, where each entry carries its running balance in
 * Janpay. Saving, changing and deleting run their own statement and then recomputeBalances in one
 * transaction, so entries and balances stand or fall together; appendEntry leaves the balance at 0
 * until a later recomputation. Since recomputeBalances opens a transaction itself, the code relies
 * on inTransaction accepting a call inside another. Functions return false on failure, while an
 * entry that is not there is reported through *found.
 */
#include "cashbook/core/CashBook.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

using namespace app;

namespace cashbook {

namespace {

QSqlDatabase database(const QString &connection)
{
    return QSqlDatabase::database(connection, false);
}

// Takes two statements, and between them the row has no No2, so it has to run inside a
// transaction; its callers here open one.
bool insertEntry(const QString &connection, const Entry &entry, qint64 *key, QString *error)
{
    QSqlQuery q(database(connection));
    // RETURNING hands back the generated No with the insert itself, so no second query has to find
    // the new row.
    if (!runStatement(
            q,
            "INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay) "
            "VALUES (?, ?, ?, ?, ?, ?, 0) RETURNING No",
            {entry.date, entry.code, entry.name, entry.text, entry.income, entry.expense}, error) ||
        !q.next())
        return false;
    const qint64 no = q.value(0).toLongLong();
    // No2 is what entries are later looked up by and what orders them within a date, so it must be
    // set before the balances are recomputed.
    if (!runStatement(q, "UPDATE Account SET No2 = No WHERE No = ?", {no}, error))
        return false;
    // The key is optional: deletePeriod passes nullptr.
    if (key)
        *key = no;
    return true;
}

} // namespace

// The listing, the printed cash book and the balance window share this one order. If one of them
// sorted differently, the balances would no longer run on from row to row.
QString bookOrder(const QSqlDatabase &db)
{
    const Backend backend = SqlDialect::backendOf(db);
    return SqlDialect::orderTerm(backend, "GDate", false) + ", " +
           SqlDialect::orderTerm(backend, "No2", false) + ", No";
}

bool listPeriod(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to, QString *error)
{
    return runStatement(q,
                        "SELECT No, No2, GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay "
                        "FROM Account WHERE GDate >= ? AND GDate <= ? ORDER BY " +
                            bookOrder(db),
                        {from, to}, error);
}

bool appendEntry(const QString &connection, const Entry &entry, qint64 *key, QString *error)
{
    return inTransaction(connection, error, [&] { return insertEntry(connection, entry, key, error); });
}

bool saveEntry(const QString &connection, const Entry &entry, qint64 *key, QString *error)
{
    // The insert comes first so that the new entry takes part in the sums; if the recomputation
    // fails, the insert is given up with it.
    return inTransaction(connection, error, [&] {
        return insertEntry(connection, entry, key, error) && recomputeBalances(connection, {}, error);
    });
}

bool recomputeBalances(const QString &connection, const Progress &progress, QString *error, qint64 *changed)
{
    const QSqlDatabase db = database(connection);
    return inTransaction(connection, error, [&] {
        QSqlQuery q(db);
        // An empty book succeeds right after the count, without a call to progress and without
        // writing *changed.
        if (!runStatement(q, "SELECT count(*) FROM Account", {}, error) || !q.next())
            return false;
        const qint64 total = q.value(0).toLongLong();
        if (total == 0)
            return true;
        if (progress)
            progress(0, total);
        // The walk adds an entry's income, then takes its expense away: two
        // roundings, which one sum of (income - expense) would not repeat to
        // the last bit when an entry has both. Such an entry is two steps,
        // and the balance is the running sum at its last step (both engines
        // add a window's doubles one by one; the test holds them to the walk
        // bit for bit).
        const QString both = "Inpay <> 0 AND Outpay <> 0";
        // With a balance of 50 before it, an entry with income 100 and expense 30 gives step 0
        // (+100, sum 150) and step 1 (-30, sum 120); the row with LastStep 1 carries 120 into
        // Janpay. An entry with one amount has a single step, numbered 1. A null amount makes the
        // test for both amounts null, so the entry falls to ELSE and coalesce counts the null as
        // 0. IS DISTINCT FROM also compares nulls, so an entry whose Janpay is still null gets its
        // balance.
        if (!runStatement(
                q,
                "UPDATE Account SET Janpay = Book.Balance FROM ("
                "SELECT No AS EntryNo, LastStep, sum(Amount) OVER (ORDER BY " +
                    bookOrder(db) +
                    ", LastStep ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS Balance FROM ("
                    "SELECT No, No2, GDate, CASE WHEN " +
                    both + " THEN 0 ELSE 1 END AS LastStep, CASE WHEN " + both +
                    " THEN Inpay ELSE coalesce(Inpay, 0) - coalesce(Outpay, 0) END AS Amount FROM Account "
                    "UNION ALL SELECT No, No2, GDate, 1, -Outpay FROM Account WHERE " +
                    both +
                    ") Steps) Book "
                    "WHERE Book.LastStep = 1 AND Account.No = Book.EntryNo "
                    "AND Account.Janpay IS DISTINCT FROM Book.Balance",
                {}, error))
            return false;
        if (changed)
            *changed = q.numRowsAffected();
        if (progress)
            progress(total, total);
        return true;
    });
}

// Should several rows share a No2, the lowest No is read, the same row that changeEntry and
// deleteEntry pick with min(No). With no match the result is still true, *found is false and
// *entry is left as it was.
bool readEntry(const QString &connection, qint64 no2, Entry *entry, bool *found, QString *error)
{
    QSqlQuery q(database(connection));
    if (!runStatement(q,
                      "SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay FROM Account "
                      "WHERE No2 = ? ORDER BY No",
                      {no2}, error))
        return false;
    *found = q.next();
    if (*found)
        *entry = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                  q.value(3).toString(), q.value(4).toDouble(), q.value(5).toDouble()};
    return true;
}

bool changeEntry(const QString &connection, qint64 no2, const Entry &entry, const Progress &progress,
                 bool *found, QString *error)
{
    return inTransaction(connection, error, [&] {
        QSqlQuery q(database(connection));
        // No and No2 are left alone, so an entry whose date stays the same keeps its place in the
        // book. With no match min(No) is null, which equals no row, and nothing is updated.
        if (!runStatement(q,
                          "UPDATE Account SET GDate = ?, GaejungCode = ?, GaejungName = ?, InOutText = ?, "
                          "Inpay = ?, Outpay = ?, Janpay = 0 WHERE No = (SELECT min(No) FROM Account "
                          "WHERE No2 = ?)",
                          {entry.date, entry.code, entry.name, entry.text, entry.income, entry.expense, no2},
                          error))
            return false;
        *found = q.numRowsAffected() > 0;
        // A missing entry is no error: the balances still hold, so the recomputation is skipped
        // and the result is true.
        return !*found || recomputeBalances(connection, progress, error);
    });
}

bool deleteEntry(const QString &connection, qint64 no2, const Progress &progress, bool *found, QString *error)
{
    return inTransaction(connection, error, [&] {
        QSqlQuery q(database(connection));
        // Removes one row even if several share the No2.
        if (!runStatement(q, "DELETE FROM Account WHERE No = (SELECT min(No) FROM Account WHERE No2 = ?)",
                          {no2}, error))
            return false;
        *found = q.numRowsAffected() > 0;
        return !*found || recomputeBalances(connection, progress, error);
    });
}

bool periodSums(const QString &connection, const QString &from, const QString &to, PeriodSums *sums,
                QString *error)
{
    QSqlQuery q(database(connection));
    // A sum over no rows is null; coalesce turns it into 0, so an empty period has sums 0 and 0.
    if (!runStatement(q,
                      "SELECT coalesce(sum(Inpay), 0), coalesce(sum(Outpay), 0) FROM Account "
                      "WHERE GDate >= ? AND GDate <= ?",
                      {from, to}, error) ||
        !q.next())
        return false;
    sums->income = q.value(0).toDouble();
    sums->expense = q.value(1).toDouble();
    return true;
}

bool deletePeriod(const QString &connection, const QString &from, const QString &to, const QString &today,
                  const Progress &progress, QString *error)
{
    // Checked before the transaction opens, so a bad date deletes nothing.
    if (!IsDateText(from) || !IsDateText(to)) {
        *error = "기간을 정확히 선택하세요";
        return false;
    }
    return inTransaction(connection, error, [&] {
        PeriodSums sums;
        QSqlQuery q(database(connection));
        // The order matters. The sums must be read while the entries still exist, and the
        // carry-forward entry must come after the delete, or a period that includes today would
        // delete it too. Incomes of 500 and expenses of 300 become one entry with both amounts,
        // which keeps their 200 in the final balance. The first step that fails stops the chain.
        return periodSums(connection, from, to, &sums, error) &&
               runStatement(q, "DELETE FROM Account WHERE GDate >= ? AND GDate <= ?", {from, to}, error) &&
               insertEntry(connection,
                           {today, "0000", "자료삭제", from + "~" + to, sums.income, sums.expense}, nullptr,
                           error) &&
               recomputeBalances(connection, progress, error);
    });
}

} // namespace cashbook
