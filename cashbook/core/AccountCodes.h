#pragma once

#include <QString>

#include <optional>

namespace app {
class DataTable;
}

namespace cashbook {

// Account codes are four digits, "0001" to "9999"; the list of them is
// app::Dm->DbGaejung.

// A code typed into a code box: a whole number, formatted "0000". Nothing
// when the text is not one.
std::optional<QString> typedAccountCode(const QString &text);

// The row, in the codes' current order, of the first code equal to or above
// code; the last row when every code is below it, -1 when there are none.
int rowOfCodeAtOrAbove(const app::DataTable &codes, const QString &code);

// "추가": one more than the code of the last row (none for an empty list:
// "0001"). Empty, with the reason, after "9999" or a code that is no number.
QString nextAccountCode(const std::optional<QString> &lastCode, QString *error);

// Appends a row numbered after the list's last row in its current order. The
// list is read again first, so a code another desk added counts.
bool appendAccountCode(app::DataTable *codes, QString *error);
// Posts the code being added or edited; a code another desk took meanwhile is
// refused with a message that says so, and the row keeps what was typed.
bool saveAccountCode(app::DataTable *codes, QString *error);

} // namespace cashbook
