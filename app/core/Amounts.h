#pragma once

#include <QString>

namespace app {

// Money and counts as grids and reports show them: thousands separators, no decimals.
QString formatAmount(double value);
// Money in an edit box: thousands separators and every decimal it has, so
// that storing the text again changes nothing.
QString formatAmountExact(double value);

} // namespace app
