#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace attendance {

// What the check-in windows decide; each has its own sound.
enum class Verdict
{
    NoUsesLeft,    // NO1.wav
    AlreadyToday,  // NO2.wav
    OutsidePeriod, // NO3.wav
    OutsideTime,   // NO4.wav
    WrongWeekday,  // NO5.wav
    OnHold,        // NO6.wav
    Admitted,      // OK.wav
};

// How a line of the window is shown: gray, red or blue.
enum class LineTone
{
    Plain,
    Refusal,
    Admission,
};

struct VisitLine
{
    QString text;
    LineTone tone = LineTone::Plain;
    bool operator==(const VisitLine &) const = default;
};

struct CheckInResult
{
    Verdict verdict = Verdict::NoUsesLeft;
    QList<VisitLine> lines; // top to bottom, empty lines included
    bool admitted() const { return verdict == Verdict::Admitted; }
};

// The member's fields the rules read.
struct CheckInMember
{
    QString name;
    QString startDate;
    QString endDate;
    QString startTime; // HH:MM, or empty for any time of day
    QString endTime;
    QString racaNo;
    QString cloth;
    double jancount = 0;
};

// One of the member's registrations.
struct Registration
{
    QString startDate;
    QString endDate;
    QString week;      // the weekday syllables it may be used on, "월수금"
    QString heldUntil; // the last day of a hold that takes in today; empty when it is not on hold
};

// Whether today counts as a repeat: the newest visit is today's, unless the
// club allows several visits a day.
bool visitedToday(const QString &newestVisitDate, bool repeatsAllowed, const QDate &today);

// A period member: a hold, then period, repeat, time of day and weekday, the first that fails decides.
// The member is on hold when a registration is held today and no other one that is not runs today.
CheckInResult decidePeriodVisit(const CheckInMember &member, bool visitedToday,
                                const QList<Registration> &registrations, const QDateTime &now);
// A coupon member: a use left and not yet today. `lines` show the uses left after this visit.
CheckInResult decideCouponVisit(const CheckInMember &member, bool visitedToday);

// Why a period member cannot be checked in with these dates; empty when they are dates.
QString periodDatesMessage(const QString &startDate, const QString &endDate);

// Whether the birthday greeting is due: this year's birthday within `window` days of today.
bool greetsBirthday(const QString &yBirthDay, double window, const QDate &today);

} // namespace attendance
