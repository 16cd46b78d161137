#include "members/core/MemberStatus.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace members {

namespace {
// A period member is admitted while registrations run on the day and the
// earliest start among them has come; a running registration without a start
// counts only when none of them has one. The running registrations are read
// in one pass and every member is answered from sets of numbers: looking them
// up member by member reads the table at random. The NOT IN set leaves out
// empty numbers, which would make its answer unknown. A coupon count is taken
// as a whole number, so only more than half a use counts as one.
const QString NewStatusSql = QStringLiteral(R"(CASE Gubun
  WHEN '일반회원' THEN 'Anyall'
  WHEN '쿠폰회원' THEN CASE WHEN coalesce(Jancount, 0) > 0.5 THEN 'True' ELSE 'False' END
  WHEN '기간회원' THEN CASE
    WHEN Gono IN (SELECT Gono FROM running WHERE StartDate <= :day) THEN 'True'
    WHEN Gono IN (SELECT Gono FROM running WHERE StartDate IS NULL)
     AND Gono NOT IN (SELECT Gono FROM running WHERE StartDate IS NOT NULL AND Gono IS NOT NULL) THEN 'True'
    ELSE 'False' END
END)");

// Only the statuses that change are written: on most days a few rows.
QString refreshSql()
{
    return QString(
               "WITH running AS MATERIALIZED (SELECT Gono, StartDate FROM Registry WHERE EndDate >= :day) "
               "UPDATE Gomast SET Status = %1 "
               "WHERE Gubun IN ('일반회원', '기간회원', '쿠폰회원') AND Status IS DISTINCT FROM %1")
        .arg(NewStatusSql);
}
} // namespace

bool refreshMemberStatus(const QString &connectionName, const QDate &today,
                         const std::function<void(int, int)> &progress, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    if (!runStatement(q, "SELECT count(*) FROM Gomast", {}, error) || !q.next())
        return false;
    const int total = q.value(0).toInt();
    if (total == 0)
        return true;
    const QString day = DateText(today);
    // One statement: it takes effect whole or not at all.
    q.prepare(refreshSql());
    q.bindValue(":day", day);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    if (progress)
        progress(total, total);
    return true;
}

} // namespace members
