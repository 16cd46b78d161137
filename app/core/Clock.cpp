/*
 * Answers with the system time unless a valid moment is pinned; an invalid QDateTime stands for
 * "not pinned".
 */
#include "app/core/Clock.h"

namespace app {

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

void Clock::setFixed(const QDateTime &moment)
{
    g_fixed = moment;
}

void Clock::clearFixed()
{
    g_fixed = QDateTime();
}

} // namespace app
