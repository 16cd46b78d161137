/*
 * Cuts the number out of card data, so that readStart 3 and readEnd 4 take "3456" from "12345678",
 * and tells whether the result has any visible character.
 */
#include "attendance/core/CardData.h"

#include <algorithm>

namespace attendance {

QString cardNumber(const QString &data, int readStart, int readEnd)
{
    if (readStart < 1 || readEnd < 1 || readStart > data.size())
        return QString();
    return data.mid(readStart - 1, readEnd);
}

bool isCardNumber(const QString &number)
{
    return std::any_of(number.begin(), number.end(), [](QChar c) { return c.isPrint() && !c.isSpace(); });
}

} // namespace attendance
