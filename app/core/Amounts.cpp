/*
 * Writes a number as text with a comma before every third digit, either rounded to a whole number
 * or with its decimals kept. Both functions take the minus sign off first, so that it is not
 * counted as a digit, and put it back at the end.
 */
#include "app/core/Amounts.h"

#include <QLocale>
#include <cmath>

namespace app {

QString formatAmount(double value)
{
    const long long whole = std::llround(value);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // For 1234567 the commas go in at 4 and then at 1, giving 1,234,567; stopping at 0 keeps 123
    // from becoming ",123".
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    return whole < 0 ? '-' + digits : digits;
}

QString formatAmountExact(double value)
{
    // The shortest text that reads back as the same number, so nothing is rounded.
    const QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = text.indexOf('.');
    QString whole = point < 0 ? text : text.left(point);
    const bool negative = whole.startsWith('-');
    if (negative)
        whole.remove(0, 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, ',');
    return (negative ? "-" : "") + whole + (point < 0 ? QString() : text.mid(point));
}

} // namespace app
