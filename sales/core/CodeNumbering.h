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

// Which stored code a new one follows.
enum class Numbering
{
    AfterLastRow, // the code of the most recently added row that still exists
    AfterHighest, // the highest code
};

QString nextCodeAfterLastRow(const app::DataTable &table, const QString &codeField, QString *error);
// The table is left ordered by the code's index.
QString nextCodeAfterHighest(app::DataTable *table, const QString &indexName, const QString &codeField,
                             QString *error);

// Posts the row being added or edited. A new row whose code another desk took
// since it was numbered (a unique index guards the codes) is numbered again and
// posted again, a few times; any other failure is returned as the table's, and
// the row stays in its state with what was typed.
bool postNumbered(app::DataTable *table, const QString &codeField, Numbering numbering, QString *error);

} // namespace sales
