#pragma once

#include <QDate>
#include <QDateTime>

namespace app {

// The one source of "today" and "now". Tests pin it to a moment; the running
// application follows the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static void setFixed(const QDateTime &moment);
    static void clearFixed();
};

} // namespace app
