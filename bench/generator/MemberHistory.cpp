/*
 * Generates three years of registrations, visits and sales for the members given, then works out
 * the totals in the member rows from them. Each writer draws from its own constantly seeded
 * Random, so changing the draws in one leaves the others alone, and sends its rows through a
 * single BulkInsert. The member list must be in order of firstDay, because joinedBy() searches it
 * by halves. summariseMembers() reads the three tables back, so it has to run after the writers.
 * All of them return an empty string on success, otherwise the reason.
 */
#include "bench/generator/MemberHistory.h"

#include "app/core/DateTexts.h"
#include "bench/generator/BulkInsert.h"
#include "bench/generator/Catalogue.h"
#include "bench/generator/Random.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>

using namespace app;

namespace {
constexpr int HistoryDays = 3 * 365;
constexpr int OpenSeconds = 6 * 3600;
constexpr int OpenLength = 17 * 3600; // 06:00 to 23:00

// Members who had joined by the day: a prefix of the list, which is in joining order.
int joinedBy(const QList<MemberRef> &members, qint64 day)
{
    // Finds the first member who joined after the day, so those joining on the day itself count.
    // With first days 10, 20, 20 and 30, day 20 gives 3.
    const auto end = std::upper_bound(members.begin(), members.end(), day,
                                      [](qint64 d, const MemberRef &m) { return d < m.firstDay; });
    // Before anyone has joined the count would be 0 and leave nobody to draw; the first member
    // then stands in. The list itself must not be empty, which the callers check.
    return std::max(1, int(end - members.begin()));
}

// Spreads `count` rows evenly over the history days, calling row(date, indexInDay, rowsThatDay).
template <typename Row> bool overHistory(int count, const QDate &today, Row row)
{
    // Today is the last of the history days, so the first lies 1094 days back.
    const QDate first = today.addDays(1 - HistoryDays);
    for (qint64 d = 0; d < HistoryDays; ++d) {
        // Each day's end is the next day's start, so rounding loses no row and the last day ends
        // exactly at count. For 2000 rows, day 0 takes row 0 and day 1 takes rows 1 and 2. The
        // product is 64-bit because d is, so large counts do not overflow.
        const int from = int(d * count / HistoryDays);
        const int to = int((d + 1) * count / HistoryDays);
        const QDate date = first.addDays(d);
        for (int j = from; j < to; ++j)
            if (!row(date, j - from, to - from))
                return false;
    }
    return true;
}

// Times rise through the day as the rows do.
QTime timeOfDay(Random &random, int indexInDay, int rowsThatDay)
{
    // Gives each row an equal slot of the opening hours and a random second within it. With 100
    // rows a slot is 612 seconds, so row 3 falls from 06:30:36 to 06:40:47. Beyond 61200 rows a
    // day the slot is 0 and all fall at 06:00:00; the max calls keep the divisor and the random
    // range above zero.
    const int step = OpenLength / std::max(rowsThatDay, 1);
    return QTime(0, 0).addSecs(OpenSeconds + indexInDay * step + random.below(std::max(step, 1)));
}

// finish() alone does not tell of a row refused earlier, while error() covers both, so that is
// what is returned.
QString finished(BulkInsert &insert)
{
    insert.finish();
    return insert.error();
}

// Both days are Julian day numbers, so they subtract and compare as integers; member is an index
// into the full member list, not into periodMembers.
struct PlannedRegistration
{
    qint64 registered;
    qint64 start;
    int member;
};
} // namespace

QString writeRegistrations(const QString &connection, const QList<MemberRef> &members, int count,
                           const QDate &today)
{
    QList<int> periodMembers;
    for (int i = 0; i < members.size(); ++i)
        if (members[i].kind == MemberRef::Period)
            periodMembers.append(i);
    // A club without period members is no error: there is simply nothing to register.
    if (periodMembers.isEmpty())
        return {};

    // Periods start over the last three years and up to two months ahead; rows go in by registration date.
    Random random(23);
    const qint64 todayDay = today.toJulianDay();
    QList<PlannedRegistration> plan;
    plan.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int member = random.pick(periodMembers);
        // No period starts before its member joined, nor before the history begins.
        const qint64 low = std::max(members[member].firstDay, todayDay - HistoryDays);
        // The + 1 makes the last day, today + 60, reachable. For someone who joined 100 days ago
        // the draw is from 161 days, 0 to 160.
        const qint64 start = low + random.below(int(todayDay + 60 - low + 1));
        // Registered up to 10 days before the start, but never in the future: a period starting in
        // 40 days is registered today.
        plan.append({std::min(todayDay, start - random.below(11)), start, member});
    }
    // Stable, so registrations of one day keep the order they were drawn in and the result is the
    // same with any standard library.
    std::stable_sort(plan.begin(), plan.end(),
                     [](const PlannedRegistration &a, const PlannedRegistration &b) {
                         return a.registered < b.registered;
                     });

    BulkInsert insert(connection, "Registry",
                      {"ProgramCode", "ProgramName", "GDate",       "GMonth",    "Gono",
                       "Name",        "DamdangNo",   "DamdangName", "StartDate", "EndDate",
                       "StartTime",   "EndTime",     "Outpay",      "InPay",     "MiPay",
                       "Point",       "GubunCode",   "Gubun",       "WeekCode",  "Week",
                       "TimeCode",    "ProgramTime", "DaesangCode", "Daesang",   "PayGubun"});
    for (const PlannedRegistration &r : plan) {
        const ProgramItem &p = random.pick(Catalogue::programs());
        const Trainer &trainer = random.pick(Catalogue::trainers());
        const bool hasTrainer = random.percent(50);
        // Most pay in full; the rest fall short by a multiple of 10000. For a price of 180000, a
        // draw of 5 gives 130000 paid and 50000 owed, and a draw of 18 leaves all of it owed.
        const int paid =
            random.percent(85) ? p.pay : std::max(0, p.pay - 10000 * random.between(1, p.pay / 10000));
        const QString registered = DateText(QDate::fromJulianDay(r.registered));
        const QDate start = QDate::fromJulianDay(r.start);
        const MemberRef &m = members[r.member];
        // The values follow the column list above by position. The end date is the last day
        // included, hence the day taken off: three months from 1 March end on 31 May. Without a
        // trainer both trainer columns get NULL.
        insert.add({p.code,
                    p.name,
                    registered,
                    registered.left(7),
                    m.gono,
                    m.name,
                    hasTrainer ? QVariant(trainer.code) : QVariant(),
                    hasTrainer ? QVariant(trainer.name) : QVariant(),
                    DateText(start),
                    DateText(start.addMonths(p.months).addDays(-1)),
                    "06:00",
                    "23:00",
                    p.pay,
                    paid,
                    p.pay - paid,
                    0,
                    p.gubunCode,
                    p.gubun,
                    p.weekCode,
                    p.week,
                    p.timeCode,
                    p.months,
                    p.daesangCode,
                    p.daesang,
                    random.percent(45) ? "현금" : "신용카드"});
        // Stops at the first refused row; finished() below then returns the reason.
        if (!insert.error().isEmpty())
            break;
    }
    return finished(insert);
}

QString writeVisits(const QString &connection, const QList<MemberRef> &members, int count, const QDate &today)
{
    if (members.isEmpty())
        return {};
    BulkInsert insert(connection, "Visit",
                      {"Gono", "Name", "Incount", "InDate", "InMonth", "InTime", "InWeek"});
    Random random(31);
    // Starts out as an invalid date, which equals no real one, so the first row always fills the
    // values below.
    QDate day;
    QString dayText, monthText, weekday;
    int eligible = 0;
    // The result is not needed: a refused row ends the walk, and its error is still in insert for
    // finished().
    overHistory(count, today, [&](const QDate &date, int indexInDay, int rowsThatDay) {
        // Rows arrive day by day, so the texts and the member search are done once a day instead
        // of once a row.
        if (date != day) {
            day = date;
            dayText = DateText(date);
            monthText = dayText.left(7);
            weekday = WeekdayName(date);
            eligible = joinedBy(members, date.toJulianDay());
        }
        const MemberRef &m = members[random.below(eligible)];
        return insert.add({m.gono, m.name, 1, dayText, monthText,
                           timeOfDay(random, indexInDay, rowsThatDay).toString("hh:mm:ss"), weekday});
    });
    return finished(insert);
}

QString writeLedger(const QString &connection, const QList<MemberRef> &members, int count, const QDate &today)
{
    if (members.isEmpty())
        return {};
    BulkInsert insert(connection, "Inout",
                      {"Gjong", "GDate", "GMonth", "GWeek", "GTime", "Gono", "Name", "SangCode",
                       "SangPumName", "Danga", "su", "OutPay", "InPay", "MiPay", "Point", "PayGubun"});
    Random random(41);
    // About one row in five is a payment and the rest are sales. Both share the columns, but a
    // payment puts its amount in InPay alone and leaves OutPay and MiPay at 0, which
    // summariseMembers() relies on when it subtracts payments from what is owed.
    overHistory(count, today, [&](const QDate &date, int indexInDay, int rowsThatDay) {
        const MemberRef &m = members[random.below(joinedBy(members, date.toJulianDay()))];
        const QString dayText = DateText(date);
        const QString time = timeOfDay(random, indexInDay, rowsThatDay).toString("hh:mm");
        if (random.percent(20)) {
            // A payment against what the member owes.
            return insert.add({"입금", dayText, dayText.left(7), WeekdayName(date), time, m.gono, m.name,
                               QVariant(), "미수금 입금", 0, 0, 0, 10000 * random.between(1, 10), 0, 0,
                               random.percent(60) ? "현금" : "신용카드"});
        }
        const Goods &g = random.pick(Catalogue::goods());
        const int quantity = random.percent(75) ? 1 : random.between(2, 3);
        const int amount = g.pay * quantity;
        // One draw splits the kinds of payment: 0 to 54 cash, 55 to 94 card, 95 to 99 points.
        const int roll = random.below(100);
        const QString payKind = roll < 55 ? "현금" : roll < 95 ? "신용카드" : "적립금";
        // A sale is paid in full or not at all. Two drinks at 3500 make 7000: paid, InPay is 7000
        // and MiPay 0; unpaid, the other way round. Paid with points, Point is -7000 as well.
        const int paid = random.percent(90) ? amount : 0;
        return insert.add({"매출", dayText, dayText.left(7), WeekdayName(date), time, m.gono, m.name, g.code,
                           g.name, g.pay, quantity, amount, paid, amount - paid,
                           payKind == "적립금" ? -paid : 0, payKind});
    });
    return finished(insert);
}

// Recomputes each member's totals from the rows written. Dates come from the latest registration,
// the higher No winning on the same day, and are NULL without one; sums over no rows would be NULL
// too, so coalesce makes them 0. Owing adds unpaid registrations and sales and takes off payments:
// 50000 + 7000 - 100000 gives -43000, which the second update sets to 0. One transaction holds
// both updates, so negative amounts are never committed.
QString summariseMembers(const QString &connection)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery q(db);
    // Owing never starts below zero: payments beyond it are clamped in a second pass.
    const bool ok = q.exec(R"(
UPDATE Gomast SET
  Incount = (SELECT count(*) FROM Visit v WHERE v.Gono = Gomast.Gono),
  LastDate = (SELECT max(v.InDate) FROM Visit v WHERE v.Gono = Gomast.Gono),
  StartDate = (SELECT r.StartDate FROM Registry r WHERE r.Gono = Gomast.Gono ORDER BY r.GDate DESC, r.No DESC LIMIT 1),
  EndDate = (SELECT r.EndDate FROM Registry r WHERE r.Gono = Gomast.Gono ORDER BY r.GDate DESC, r.No DESC LIMIT 1),
  OutPay = coalesce((SELECT sum(r.Outpay) FROM Registry r WHERE r.Gono = Gomast.Gono), 0)
         + coalesce((SELECT sum(i.OutPay) FROM Inout i WHERE i.Gono = Gomast.Gono AND i.Gjong = '매출'), 0),
  MiPay = coalesce((SELECT sum(r.MiPay) FROM Registry r WHERE r.Gono = Gomast.Gono), 0)
        + coalesce((SELECT sum(CASE i.Gjong WHEN '매출' THEN i.MiPay ELSE -i.InPay END)
                    FROM Inout i WHERE i.Gono = Gomast.Gono), 0))") &&
                    q.exec("UPDATE Gomast SET MiPay = 0 WHERE MiPay < 0");
    if (!ok) {
        db.rollback();
        return q.lastError().text();
    }
    return db.commit() ? QString() : db.lastError().text();
}
