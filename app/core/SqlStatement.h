#pragma once

#include <QString>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace app {

// Prepares the statement on q, binds the values in order and runs it. False
// with the engine's text in *error (when given); a statement that cannot be
// prepared keeps that error rather than exec's "Parameter count mismatch".
bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error = nullptr);
// The engine's text of a failed statement, led by what the operator can do
// when another desk held the rows or the file longer than the wait allows.
QString statementError(const QSqlError &error);

} // namespace app
