/*
 * Answers member searches on Gomast in two ways: part of a phone number or name gives a list of
 * matches, a whole number gives one key. memberKeyByNumber compares the entire stored text, so
 * digits typed without their leading zeros have to go through searchNumber first.
 */
#include "members/core/MemberSearch.h"

#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

using namespace app;

namespace members {

QString cleanSearchText(const QString &text)
{
    return text.trimmed().remove('\'');
}

std::optional<QList<FoundMember>> findMembers(const QString &connectionName, SearchBy by, const QString &text,
                                              QString *error)
{
    // The field is one of three fixed names, so it can stand in the SQL text while the typed text
    // is bound. SearchBy::Number has no branch of its own and falls to Name.
    const char *field = by == SearchBy::HomePhone     ? "Tel1"
                        : by == SearchBy::MobilePhone ? "HandPhone"
                                                      : "Name";
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!runStatement(q,
                      QString("SELECT Gono, Name, Tel1, HandPhone FROM Gomast WHERE %1 ORDER BY Gono")
                          .arg(SqlDialect::containsSql(db, field)),
                      {SqlDialect::containsPattern(text)}, error))
        return std::nullopt;
    QList<FoundMember> found;
    while (q.next())
        found.append(
            {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return found;
}

std::optional<QString> searchNumber(const QString &text, double readEnd)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok || number < 0)
        return std::nullopt;
    // With readEnd 4.6 the width is 5 and "42" becomes "00042". A longer number is kept whole, and
    // width 0 adds nothing.
    const int width = int(std::clamp(std::lround(readEnd), 0L, 20L));
    return QString("%1").arg(number, width, 10, QChar('0'));
}

std::optional<qint64> memberKeyByNumber(const QString &connectionName, const QString &gono, QString *error)
{
    // Cleared first because an empty result sets no message: an old text left here would look like
    // a failed read.
    error->clear();
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    if (!runStatement(q, "SELECT No FROM Gomast WHERE Gono = ? ORDER BY Gono LIMIT 1", {gono}, error) ||
        !q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

} // namespace members
