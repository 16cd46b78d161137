#pragma once

#include <QDateTime>
#include <QString>

namespace attendance {

struct CheckInResult;

enum class CheckInKind
{
    Period, // "기간회원"
    Coupon, // "쿠폰회원"
};

// Checks the member in as the window of that kind does, in one transaction:
// what the rules read (the member's row, the newest visit, the registrations)
// is read inside it, and when the member is admitted the Visit row and the
// member's counters are written with it, so two desks cannot both admit the
// same member's last use or second visit. False with the reason when storage
// fails; nothing is written then.
bool checkInMember(const QString &connectionName, const QString &gono, CheckInKind kind, bool repeatsAllowed,
                   const QDateTime &now, CheckInResult *result, QString *error);

} // namespace attendance
