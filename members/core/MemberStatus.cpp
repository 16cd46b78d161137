#include "members/core/MemberStatus.h"

#include "app/core/DateTexts.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace members {

namespace {
constexpr int ChunkSize = 5000;

// Of the registrations still running on the day, the earliest start must have
// come and the latest end not passed. They are gathered in one pass over the
// table: looking them up member by member reads the table at random.
const char *RunningPeriodsSql[] = {
    "CREATE TEMP TABLE IF NOT EXISTS RunningPeriod "
    "(Gono TEXT COLLATE NOCASE PRIMARY KEY, FirstStart TEXT, LastEnd TEXT) WITHOUT ROWID",
    "DELETE FROM temp.RunningPeriod",
    "INSERT INTO temp.RunningPeriod SELECT Gono, min(StartDate), max(EndDate) FROM Registry NOT INDEXED "
    "WHERE EndDate >= ? AND Gono IS NOT NULL GROUP BY Gono",
};

// A coupon count is taken as a whole number, so only more than half a use counts as one.
const char *NewStatusSql = R"(CASE Gubun
  WHEN '일반회원' THEN 'Anyall'
  WHEN '쿠폰회원' THEN CASE WHEN coalesce(Jancount, 0) > 0.5 THEN 'True' ELSE 'False' END
  ELSE coalesce((SELECT CASE WHEN coalesce(p.FirstStart, '') <= :day AND p.LastEnd >= :day THEN 'True' ELSE 'False' END
                 FROM temp.RunningPeriod p WHERE p.Gono = "Gomast".Gono), 'False')
END)";

// Only the statuses that change are written: on most days a few rows.
QString updateSql()
{
    return QString("UPDATE Gomast SET Status = %1 WHERE rowid > :after AND rowid <= :upTo "
                   "AND Gubun IN ('일반회원', '기간회원', '쿠폰회원') AND Status IS NOT %1")
        .arg(NewStatusSql);
}
} // namespace

bool refreshMemberStatus(const QString &connectionName, const QDate &today,
                         const std::function<void(int, int)> &progress, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery q(db);
    auto failed = [&](const QSqlQuery &query) {
        *error = query.lastError().text();
        return false;
    };
    if (!q.exec("SELECT count(*) FROM Gomast") || !q.next())
        return failed(q);
    const int total = q.value(0).toInt();
    if (total == 0)
        return true;

    const QString day = DateText(today);
    return inTransaction(connectionName, error, [&] {
        for (const char *sql : RunningPeriodsSql) {
            q.prepare(sql);
            if (QString(sql).contains('?'))
                q.addBindValue(day);
            if (!q.exec())
                return failed(q);
        }
        QSqlQuery chunk(db), update(db);
        chunk.prepare("SELECT max(rowid), count(*) FROM (SELECT rowid FROM Gomast WHERE rowid > ? ORDER "
                      "BY rowid LIMIT ?)");
        update.prepare(updateSql());
        qint64 last = 0;
        int done = 0;
        while (done < total) {
            chunk.addBindValue(last);
            chunk.addBindValue(ChunkSize);
            if (!chunk.exec() || !chunk.next())
                return failed(chunk);
            const int count = chunk.value(1).toInt();
            if (count == 0)
                break;
            const qint64 upTo = chunk.value(0).toLongLong();
            update.bindValue(":day", day);
            update.bindValue(":after", last);
            update.bindValue(":upTo", upTo);
            if (!update.exec())
                return failed(update);
            last = upTo;
            done += count;
            if (progress)
                progress(std::min(done, total), total);
        }
        return true;
    });
}

} // namespace members
