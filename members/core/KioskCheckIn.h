#pragma once

#include "attendance/core/CheckInRules.h"

#include <QDateTime>
#include <QString>

namespace members {

// What the kiosk shows once a member is known.
struct KioskVisit
{
    attendance::CheckInResult result;
    bool ruled = false; // the desk's check-in rules decided, so their sound plays
    QString name;
    QString photo;     // the member's imgpath
    QString remaining; // "남은 기간 12일", "남은 횟수 3회"; only on admission
    QString locker;    // only on admission
};

struct KioskSettings
{
    bool repeatsAllowed = false; // Setup.PrinterUse
    double birthdayWindow = 1;   // Setup.BirthChk
};

// Checks the member in as the desk's check-in window of their kind does, the
// same rows written in the same transaction. What the desk would hand to an
// operator (a general member's goods sale, dates that are no dates) is a
// refusal here. False with the reason when storage fails.
bool kioskCheckIn(const QString &connectionName, const QString &gono, const KioskSettings &settings,
                  const QDateTime &now, KioskVisit *visit, QString *error);

// A refusal the kiosk itself gives, before any member is checked.
KioskVisit kioskRefusal(const QString &line);

} // namespace members
