#include "app/core/SqlStatement.h"

#include <QSqlError>
#include <QSqlQuery>

namespace app {

bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    if (q.prepare(sql)) {
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (q.exec())
            return true;
    }
    if (error)
        *error = q.lastError().text();
    return false;
}

} // namespace app
