#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace messaging {

// Reservation times as the service takes them: "YYYYMMDDhhmmss".
QString reservationText(const QDateTime &moment);
// A send without a reservation: now plus 0.003 day (4 minutes 19 seconds).
QString immediateReservation(const QDateTime &now);
// A reserved send: the chosen day, hour ("00".."23") and minute ("00".."50");
// empty, so always past, when the day is not a date.
QString scheduledReservation(const QDate &date, const QString &hour, const QString &minute);
bool isPastReservation(const QString &reservation, const QDateTime &now);
// The hour a newly ticked reservation offers: that of now plus 0.05 day.
int offeredReservationHour(const QDateTime &now);

} // namespace messaging
