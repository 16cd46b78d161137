#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;
class QSqlQuery;

namespace cashbook {

// Book order: by date, and within a date by order of entry (No2, which is the
// entry's own No). Empty values come first on both back ends; No settles
// entries whose No2 is not yet written.
QString bookOrder(const QSqlDatabase &db);

// Lists the entries of a period, from and to inclusive, in book order, on q
// (a query of db).
bool listPeriod(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to, QString *error);

struct Entry
{
    QString date;
    QString code;
    QString name;
    QString text;
    double income = 0;
    double expense = 0;
};

// "계속F8": the entry stored with its order of entry; balances are not
// recomputed, so they stay stale until the next recomputation.
bool appendEntry(const QString &connection, const Entry &entry, qint64 *key, QString *error);
// "저장F9": the entry stored and the whole book recomputed, in one transaction.
bool saveEntry(const QString &connection, const Entry &entry, qint64 *key, QString *error);

// Called once before the recomputation and once after it, with the number of
// entries in the book as total.
using Progress = std::function<void(qint64 done, qint64 total)>;

// Sets every entry's Janpay to the sum of Inpay - Outpay (empty counting as
// 0) over the book up to and including it, in book order, in one statement
// and one transaction; only the entries whose balance changes are written.
bool recomputeBalances(const QString &connection, const Progress &progress, QString *error,
                       qint64 *changed = nullptr);

// The entry of that No2; *found says whether there is one.
bool readEntry(const QString &connection, qint64 no2, Entry *entry, bool *found, QString *error);
// "출납 수정": the entry of that No2 rewritten and the book recomputed, in one
// transaction. *found says whether there was such an entry.
bool changeEntry(const QString &connection, qint64 no2, const Entry &entry, const Progress &progress,
                 bool *found, QString *error);
// The single delete: the entry of that No2 removed and the book recomputed.
bool deleteEntry(const QString &connection, qint64 no2, const Progress &progress, bool *found,
                 QString *error);

struct PeriodSums
{
    double income = 0;
    double expense = 0;
    double difference() const { return income - expense; }
};

// The footer of a period: its incomes and expenses, whatever came before it.
bool periodSums(const QString &connection, const QString &from, const QString &to, PeriodSums *sums,
                QString *error);

// Deletes the entries of a period and appends the carry-forward entry dated
// today ("0000", "자료삭제", the period's sums, "from~to"), then recomputes,
// all in one transaction, so the book's final balance stays. An empty or
// reversed period still gets its entry, with sums 0.
bool deletePeriod(const QString &connection, const QString &from, const QString &to, const QString &today,
                  const Progress &progress, QString *error);

} // namespace cashbook
