#pragma once

#include <QDate>
#include <QString>

#include <optional>

class QDateTime;

namespace sales {

// The days a hold from `from` to `to` takes, both days counting; 0 when it is no period.
int heldDays(const QDate &from, const QDate &to);

// A hold as the dialog's boxes give it.
struct HoldBoxes
{
    QString from; // "홀딩 시작"
    QString to;   // "홀딩 종료"
    QString reason;
};

// Puts a registration that has not ended on hold from today or later: the
// registration's end date moves later by the days held and the member's
// period and status follow as after saving a registration. Refused, with the
// reason, beyond `dayLimit` days of holds per registration (0: no holds), over
// another hold of the same registration, or starting outside the
// registration. The hold keeps who made it and when. One transaction.
bool putOnHold(const QString &connectionName, qint64 registryNo, const HoldBoxes &boxes, double dayLimit,
               const QString &madeBy, const QDateTime &now, QString *error);

// Ends the hold earlier, on `newEnd`, not before yesterday: the registration's
// end date moves back by the days given back. One transaction.
bool shortenHold(const QString &connectionName, qint64 holdNo, const QString &newEnd, const QDate &today,
                 QString *error);

// Removes the hold: the registration's end date moves back by all its days.
// One transaction.
bool cancelHold(const QString &connectionName, qint64 holdNo, const QDate &today, QString *error);

// The days a registration's holds take together.
std::optional<int> daysHeld(const QString &connectionName, qint64 registryNo, QString *error);

} // namespace sales
