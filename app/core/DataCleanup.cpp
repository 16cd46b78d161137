/*
 * Clears old data by fixed SQL statements, each run in a transaction of its own. One table ties
 * each range item to its question, its statement and the DataTable that shows the rows. Asking
 * first and refreshing that DataTable afterwards are left to the caller, as nothing here does
 * either.
 */
#include "app/core/DataCleanup.h"

#include "app/core/SqlStatement.h"
#include "app/core/TDm.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace app {

namespace {
struct RangeItem
{
    const char *question; // %1 and %2: the start and end dates
    const char *after;    // the question's second line
    const char *statement;
    // A pointer to member, so the static list can name a table before any TDm is at hand;
    // rangeCleanupTable applies it to the caller's.
    DataTable *TDm::*refreshed;
};

const RangeItem &rangeItem(RangeCleanup item)
{
    // The enum value is the index, so the rows must stay in the order of RangeCleanup; a row out
    // of place would run another item's statement.
    static const RangeItem items[] = {
        {"방문 자료 [%1~%2]을 삭제합니다.", "삭제할까요?",
         "DELETE FROM visit WHERE ( Indate >= :sDate) AND( Indate <= :eDate)", &TDm::DbVisit},
        {"등록 자료 [%1~%2]의 금액을 \"0\" 으로 초기화 합니다.", "실행할까요?",
         "UPDATE Registry set OutPay = 0, Inpay= 0, Mipay=0, Point=0 WHERE (gdate >= :sDate) AND(gdate <= "
         ":eDate)",
         &TDm::DbRegistry},
        {"입장권 판매 자료 [%1~%2]를 삭제합니다.", "삭제할까요?",
         "DELETE FROM Inout2 WHERE (gdate >= :sDate) AND(gdate <= :eDate)", &TDm::DbInout2},
        {"상품 판매 자료 [%1~%2]를 삭제합니다.", "삭제할까요?",
         "DELETE FROM Inout WHERE (gdate >= :sDate) AND(gdate <= :eDate)", &TDm::DbInout},
    };
    return items[int(item)];
}

bool runInTransaction(const QString &connectionName, const QString &sql, const QVariantList &values,
                      QString *error)
{
    return inTransaction(connectionName, error, [&] {
        // The query lives inside the lambda and is gone before the transaction ends; false fetches
        // the connection without opening it.
        QSqlQuery q(QSqlDatabase::database(connectionName, false));
        return runStatement(q, sql, values, error);
    });
}
} // namespace

QString rangeCleanupQuestion(RangeCleanup item, const QString &sDate, const QString &eDate)
{
    const RangeItem &r = rangeItem(item);
    // Both dates go in with one arg() call, so a "%2" inside the first would not be replaced by
    // the second.
    return QString(r.question).arg(sDate, eDate) + "\r\n" + r.after;
}

bool runRangeCleanup(const QString &connectionName, RangeCleanup item, const QString &sDate,
                     const QString &eDate, QString *error)
{
    // The values follow the order in which every statement names them, :sDate and then :eDate.
    return runInTransaction(connectionName, rangeItem(item).statement, {sDate, eDate}, error);
}

DataTable *rangeCleanupTable(const TDm &dm, RangeCleanup item)
{
    return dm.*rangeItem(item).refreshed;
}

QString salesTotalsQuestion()
{
    return "고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?";
}

bool clearSalesTotals(const QString &connectionName, QString *error)
{
    return runInTransaction(connectionName, "UPDATE Gomast SET OutPay = 0", {}, error);
}

} // namespace app
