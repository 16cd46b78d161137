/*
 * Runs one bound statement and words its failure for the operator.
 */
#include "app/core/SqlStatement.h"

#include "app/core/SqlDialect.h"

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
    // A failed prepare skips exec and lands here too, so lastError() still holds the text of
    // whichever step failed first.
    if (error)
        *error = statementError(q.lastError());
    return false;
}

QString statementError(const QSqlError &error)
{
    return SqlDialect::isBusy(error)
               ? "다른 자리에서 자료를 저장하고 있습니다. 잠시 뒤에 다시 하세요.\r\r" + error.text()
               : error.text();
}

} // namespace app
