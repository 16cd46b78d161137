#pragma once

#include <QString>

namespace app {
class DataTable;
}

namespace sales {

// Codes are the decimal text of a whole number, at least four digits ("0000"):
// one more than a reference code, 0001 when there is none.

// Empty, with the reason, when the reference is not a number or the
// four-character field has no room left.
QString nextCode(const QString &reference, QString *error);

// The reference is the code of the most recently added row that still exists.
QString nextCodeAfterLastRow(const app::DataTable &table, const QString &codeField, QString *error);

// The reference is the highest code; the table is left ordered by the code's index.
QString nextCodeAfterHighest(app::DataTable *table, const QString &indexName, const QString &codeField,
                             QString *error);

} // namespace sales
