/*
 * Searches Zipcode by place name and turns a chosen result row into the parts of an address.
 * searchPostalCodes opens the caller's query, and postalRowAt reads a row from the result's model
 * by field name.
 */
#include "members/core/PostalLookup.h"

#include "app/core/FreeQuery.h"
#include "app/core/SqlDialect.h"
#include "app/core/TDm.h"

#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>

using namespace app;

namespace members {

QString PostalRow::addressLine1() const
{
    QStringList parts;
    // Sido "서울", Gugun " 강남구 ", Dong "역삼동" and a blank Ri and iland give "서울 강남구 역삼동".
    for (const QString &part : {Sido, Gugun, Dong, Ri, iland})
        if (const QString p = part.trimmed(); !p.isEmpty())
            parts << p;
    return parts.join(' ');
}

bool searchPostalCodes(FreeQuery *query, const QString &placeName, QString *error)
{
    // The text's own % and _ stay wildcards; letters match alike on either back end.
    const QSqlDatabase db = QSqlDatabase::database(TDm::ConnectionName, false);
    query->setSql("SELECT " + postalColumns().join(", ") + " FROM Zipcode WHERE " +
                  SqlDialect::containsSql(db, "Dong", ":pattern") + " ORDER BY Num");
    // A backslash is the escape sign in a LIKE pattern; doubled, it stands for itself.
    query->bindValue("pattern", '%' + QString(placeName).replace('\\', "\\\\") + '%');
    if (query->open())
        return true;
    // The message is taken before close(), so closing cannot affect it.
    if (error)
        *error = query->lastError();
    query->close();
    return false;
}

PostalRow postalRowAt(const QSqlQueryModel *result, int row)
{
    const QSqlRecord r = result->record(row);
    auto text = [&r](const char *field) { return r.value(field).toString(); };
    return {text("Zipcode"), text("Sido"),  text("Gugun"), text("Dong"),
            text("Ri"),      text("iland"), text("abulk")};
}

} // namespace members
