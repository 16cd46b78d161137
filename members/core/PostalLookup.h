#pragma once

#include <QString>
#include <QStringList>

class QSqlQueryModel;

namespace app {
class FreeQuery;
}

namespace members {

// One chosen row of Zipcode, as the member form copies it into an address.
struct PostalRow
{
    QString Zipcode;
    QString Sido;
    QString Gugun;
    QString Dong;
    QString Ri;
    QString iland;
    QString abulk;

    // Sido, Gugun, Dong, Ri and iland joined with single blanks; empty parts
    // are left out so no doubled or trailing blank appears.
    QString addressLine1() const;
    QString addressLine2() const { return abulk; }
    QString postalCode() const { return Zipcode; }
};

// The result's columns, in the order the pick dialog shows them; Num last,
// for the dialog to hide.
inline const QStringList &postalColumns()
{
    static const QStringList columns{"Zipcode", "Sido",  "Gugun", "Dong", "Ri",
                                     "iland",   "Bunji", "abulk", "Num"};
    return columns;
}

// Opens on `query` every Zipcode row whose Dong contains `placeName`, in
// table order; its model then holds the rows. The text stays a LIKE pattern,
// so "%" and "_" in it act as wildcards. False with the reason on a database
// error.
bool searchPostalCodes(app::FreeQuery *query, const QString &placeName, QString *error = nullptr);

// The row `row` of an opened search result.
PostalRow postalRowAt(const QSqlQueryModel *result, int row);

} // namespace members
