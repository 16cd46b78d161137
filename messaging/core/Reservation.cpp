#include "messaging/core/Reservation.h"

namespace messaging {

namespace {
constexpr qint64 ImmediateDelayMs = 259200; // 0.003 day
constexpr qint64 OfferedDelayMs = 4320000;  // 0.05 day
} // namespace

QString reservationText(const QDateTime &moment)
{
    return moment.toString("yyyyMMddHHmmss");
}

QString immediateReservation(const QDateTime &now)
{
    return reservationText(now.addMSecs(ImmediateDelayMs));
}

QString scheduledReservation(const QDate &date, const QString &hour, const QString &minute)
{
    // Without a day the time would compare as a future one; empty is always past.
    if (!date.isValid())
        return {};
    return date.toString("yyyyMMdd") + hour + minute + "00";
}

bool isPastReservation(const QString &reservation, const QDateTime &now)
{
    return reservation < reservationText(now);
}

int offeredReservationHour(const QDateTime &now)
{
    return now.addMSecs(OfferedDelayMs).time().hour();
}

} // namespace messaging
