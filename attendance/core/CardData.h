#pragma once

#include <QString>

namespace attendance {

// The member number inside what a card reader sent: readEnd characters from
// the 1-based position readStart, fewer when the data ends first.
QString cardNumber(const QString &data, int readStart, int readEnd);

// Whether a number cut from card data holds anything a card carries: nothing
// but blanks and control characters (a lone carriage return, line noise) is no card.
bool isCardNumber(const QString &number);

} // namespace attendance
