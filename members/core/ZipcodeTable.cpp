#include "members/core/ZipcodeTable.h"

#include "app/core/DataTable.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace members {

bool findDong(DataTable *zipcodes, const QString &dong, QString *error)
{
    if (!zipcodes->setIndexName("Idong")) {
        *error = zipcodes->lastError();
        return false;
    }
    if (zipcodes->isEmpty())
        return true;
    // Rows without a Dong come first in the index's order, and an empty text finds them.
    if (dong.isEmpty()) {
        zipcodes->first();
        return true;
    }
    // Compared in the column's own collation, the index's order, so the row found is the
    // one the list shows next.
    QSqlQuery q(QSqlDatabase::database(zipcodes->connectionName(), false));
    if (!runStatement(q, "SELECT Num FROM Zipcode WHERE Dong >= ? ORDER BY Dong, Num LIMIT 1", {dong}, error))
        return false;
    if (!q.next() || !zipcodes->moveToKey(q.value(0).toLongLong()))
        zipcodes->last();
    return true;
}

} // namespace members
