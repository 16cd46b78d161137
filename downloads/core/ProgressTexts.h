#pragma once

#include <QString>

namespace downloads {

// The second status panel while bytes arrive: "Download Speed 12.34 KB/s; "
// followed, once a speed is known, by "남은 시간 : " and the hours, minutes
// and seconds left until maximum bytes.
QString progressText(qint64 bytes, qint64 maximum, double elapsedSeconds);
inline QString transferCompleteText()
{
    return QStringLiteral("Transfer Complete.");
}

} // namespace downloads
