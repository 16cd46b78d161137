#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace app {
class TDm;
}

// One front desk of the two-desk test: the screens' own core functions on
// the same few members, as fast as they go.
namespace desks {

// The desks' calendar starts here and turns a day every DayMs, the same in
// both processes, so both check the same members in on the same days. They
// check in only in the first half of a day: a check-in that ends after its
// day is over ("late") may have been decided after the other desk wrote a
// visit of the next day, and then the repeat rule rightly does not see today's.
inline const QDate FirstDay(2024, 3, 15);
constexpr int DayMs = 200;

inline const QString PeriodMember = QStringLiteral("기간회원");
inline const QString CouponMember = QStringLiteral("쿠폰회원");

// What a desk did; `failures` holds every refusal that is neither a busy
// database nor a duplicate number taken again.
struct Tally
{
    int actions = 0;
    int membersMade = 0;
    int numberRetries = 0;
    int admitted = 0;
    int refused = 0;
    int busy = 0;
    QStringList failures;
    QStringList lateVisits; // "GONO DATE" of admissions that ended after their day

    QString line() const; // failures by count only
    static Tally fromLine(const QString &line);
};

// Makes a member numbered as the member screen numbers them, taking the next
// number again when another desk took this one first.
bool makeMember(app::TDm &dm, const QString &kind, Tally *tally, QString *error);

// The club both desks work on: a program for every day of the week, goods,
// points at 5 % for cash and 2 % for cards, two period members registered
// for years ahead and two coupon members with no uses yet.
QString prepareClub(app::TDm &dm);
// The members the desks share.
QStringList sharedMembers(app::TDm &dm);

// Works at a desk of the club in appDir from startMs (ms since the epoch) for `ms`.
Tally workAtDesk(const QString &appDir, quint32 seed, qint64 startMs, int ms);

} // namespace desks
