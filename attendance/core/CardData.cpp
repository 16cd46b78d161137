#include "attendance/core/CardData.h"

namespace attendance {

QString cardNumber(const QString &data, int readStart, int readEnd)
{
    if (readStart < 1 || readEnd < 1 || readStart > data.size())
        return QString();
    return data.mid(readStart - 1, readEnd);
}

} // namespace attendance
