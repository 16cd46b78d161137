/*
 * Finds members by the last four digits of their mobile number. membersByLastFour checks its input
 * with isLastFour itself, so a caller need not have done so.
 */
#include "members/core/PhoneLookup.h"

#include "app/core/Schema.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>

using namespace app;

namespace members {

bool isLastFour(const QString &text)
{
    // Compared with '0' to '9' directly, since QChar::isDigit also accepts the digits of other
    // scripts.
    return text.size() == 4 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() >= u'0' && c.unicode() <= u'9';
           });
}

bool membersByLastFour(const QString &connectionName, const QString &digits, QList<PhoneMember> *found,
                       QString *error)
{
    // Emptied before the check, so a refused text or a failed read leaves no rows of an earlier
    // lookup.
    found->clear();
    if (!isLastFour(digits)) {
        *error = "휴대폰 번호 뒤 네 자리를 숫자로 입력하세요.";
        return false;
    }
    // Written as the index is, so the statement reads the index alone.
    const QString lastFour = Schema::find("Gomast")->index("IHandPhone4")->expression;
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.setForwardOnly(true);
    // Members without a LastDate count as '' and so come last in the descending order.
    if (!runStatement(q,
                      QString("SELECT Gono, Name, LastDate FROM Gomast WHERE (%1) = ? "
                              "ORDER BY coalesce(LastDate, '') DESC, Gono")
                          .arg(lastFour),
                      {digits}, error))
        return false;
    while (q.next())
        found->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

} // namespace members
