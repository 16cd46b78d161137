/*
 * Checks a resident number by its form and check digit, then derives sex, birth date and age; a
 * failed test returns the default result with valid false.
 */
#include "app/core/ResidentNumber.h"

#include "app/core/Clock.h"
#include "app/core/TextRules.h"

#include <QDate>

namespace app {

JunoCheck CheckJuno(const QString &juno)
{
    const QString n = StripText(juno, " ");
    JunoCheck result;
    if (n.size() != 14)
        return result;
    auto digit = [&](int position) { return n[position - 1].digitValue(); };
    for (int position = 1; position <= 14; ++position) {
        const QChar c = n[position - 1];
        if (position != 7 && !(c >= '0' && c <= '9'))
            return result;
    }
    // The dash at position 7 has weight 0, so its digitValue of -1 adds nothing.
    static const int weights[] = {2, 3, 4, 5, 6, 7, 0, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int position = 1; position <= 13; ++position)
        sum += digit(position) * weights[position - 1];
    // A remainder of 0 gives 11 % 10 = 1, a remainder of 1 gives 10 % 10 = 0.
    if ((11 - sum % 11) % 10 != digit(14))
        return result;
    // The first digit after the dash: 1 and 3 men, 2 and 4 women; 1 and 2 born in the 1900s.
    const int marker = digit(8);
    if (marker < 1 || marker > 4)
        return result;
    result.sex = marker % 2 ? "남" : "여";
    const QString century = marker <= 2 ? "19" : "20";
    const QString year = century + n.mid(0, 2);
    result.valid = true;
    result.birthDate = year + '-' + n.mid(2, 2) + '-' + n.mid(4, 2);
    // Born in 2000, seen in 2024: 25.
    result.age = Clock::today().year() - year.toInt() + 1;
    return result;
}

} // namespace app
