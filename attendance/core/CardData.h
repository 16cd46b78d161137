#pragma once

#include <QString>

namespace attendance {

// The member number inside what a card reader sent: readEnd characters from
// the 1-based position readStart, fewer when the data ends first.
QString cardNumber(const QString &data, int readStart, int readEnd);

} // namespace attendance
