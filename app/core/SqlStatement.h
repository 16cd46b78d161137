#pragma once

#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace app {

// Prepares the statement on q, binds the values in order and runs it. False
// with the engine's text in *error (when given); a statement that cannot be
// prepared keeps that error rather than exec's "Parameter count mismatch".
bool runStatement(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error = nullptr);

} // namespace app
