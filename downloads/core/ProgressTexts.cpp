#include "downloads/core/ProgressTexts.h"

#include <cmath>

namespace downloads {

QString progressText(qint64 bytes, qint64 maximum, double elapsedSeconds)
{
    const double speed = elapsedSeconds > 0 ? double(bytes) / 1024 / elapsedSeconds : 0;
    QString remaining;
    if (speed > 0) {
        // Without an announced size the bar's maximum may lie behind the bytes already here.
        const double left = std::max<qint64>(maximum - bytes, 0) / 1024.0 / speed;
        const auto seconds = qint64(std::trunc(left));
        remaining = "남은 시간 : " + QString::asprintf("%2d:%2d:%2d", int(seconds / 3600),
                                                       int(seconds / 60 % 60), int(seconds % 60));
    }
    return "Download Speed " + QString::number(speed, 'f', 2) + " KB/s" + "; " + remaining;
}

} // namespace downloads
