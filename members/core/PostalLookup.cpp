#include "members/core/PostalLookup.h"

#include "app/core/FreeQuery.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStringList>

using namespace app;

namespace members {

QString PostalRow::addressLine1() const
{
    QStringList parts;
    for (const QString &part : {Sido, Gugun, Dong, Ri, iland})
        if (const QString p = part.trimmed(); !p.isEmpty())
            parts << p;
    return parts.join(' ');
}

bool searchPostalCodes(FreeQuery *query, const QString &placeName, QString *error)
{
    query->setSql("SELECT " + postalColumns().join(", ") +
                  " FROM Zipcode WHERE Dong LIKE :pattern ORDER BY Num");
    query->bindValue("pattern", '%' + placeName + '%');
    if (query->open())
        return true;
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
