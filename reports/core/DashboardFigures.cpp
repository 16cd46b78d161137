/*
 * Works out the dashboard's figures from the club's tables, one function per figure. The functions
 * share no state: each takes a connection, fills the caller's result and returns false with the
 * error text when its statement fails. Most prepare empty days, spans or months first and then lay
 * the grouped rows over them, because SQL returns no row for a group without entries. The month's
 * takings reuse the daily revenue summary, whose column order the two takings helpers rely on.
 */
#include "reports/core/DashboardFigures.h"

#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace reports {

namespace {

// The takings among the summary's amounts: those before the two totals.
constexpr int TakingsCount = 9;

// Forward-only has to be set before the statement is executed, so it is done here ahead of
// runStatement.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    q.setForwardOnly(true);
    return runStatement(q, sql, values, error);
}

} // namespace

bool visitHeat(const QSqlDatabase &db, const QDate &today, VisitHeat *heat, QString *error)
{
    *heat = {};
    heat->to = today;
    // Both ends count: with 28 days and today the 28th, this is 27 days back, the 1st.
    heat->from = today.addDays(1 - HeatDays);
    // By day and hour, a few hundred rows; the weekday is the day's own.
    QSqlQuery q(db);
    if (!run(q,
             "SELECT InDate, substr(InTime, 1, 2), COUNT(*) FROM Visit WHERE InDate >= ? AND InDate <= ? "
             "GROUP BY InDate, substr(InTime, 1, 2)",
             {DateText(heat->from), DateText(heat->to)}, error))
        return false;
    while (q.next()) {
        const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        bool isHour = false;
        // A time such as \"9:30\" gives \"9:\" from substr, so the part before the colon is taken;
        // \"09:30\" gives \"09\". Both become hour 9.
        const int hour = q.value(1).toString().section(':', 0, 0).toInt(&isHour);
        if (!day.isValid() || !isHour || hour < 0 || hour > 23)
            continue;
        // Qt numbers Monday 1 to Sunday 7, so % 7 moves Sunday to 0 and leaves Saturday at 6.
        // Adding is needed because four dates share a weekday.
        heat->counts[day.dayOfWeek() % 7][hour] += q.value(2).toInt();
    }
    return true;
}

bool monthTakings(const QSqlDatabase &db, const QDate &month, QList<DailyRevenueRow> *days, QString *error)
{
    const QDate first(month.year(), month.month(), 1);
    QList<DailyRevenueRow> taken;
    if (!dailyRevenueRows(db, DateText(first), DateText(first.addMonths(1).addDays(-1)), &taken, error))
        return false;
    // Cleared after the read has succeeded, so a failure leaves the caller's list as it was.
    days->clear();
    qsizetype next = 0;
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        DailyRevenueRow row;
        row.gdate = DateText(day);
        // Walks the calendar and the sorted takings side by side. With takings on the 2nd and 5th,
        // the 1st stays zero, the 2nd uses entry 0 and moves next to 1, and the 5th uses entry 1.
        // This needs both lists in the same order and date format.
        if (next < taken.size() && taken.at(next).gdate == row.gdate)
            row = taken.at(next++);
        days->append(row);
    }
    return true;
}

QStringList takingsCaptions()
{
    QStringList captions;
    // Skips the date at index 0 and stops before the totals. takings() takes the same slice, so
    // caption i belongs to amount i.
    for (const auto &[field, caption] : dailyRevenueCaptions().mid(1, TakingsCount))
        captions << caption;
    return captions;
}

QList<double> takings(const DailyRevenueRow &day)
{
    QList<double> amounts;
    for (const QVariant &value : day.values().mid(1, TakingsCount))
        amounts << value.toDouble();
    return amounts;
}

bool endingRegistrations(const QSqlDatabase &db, const QDate &today, QList<EndingSpan> *spans, QString *error)
{
    spans->clear();
    const QDate last = today.addDays(EndingDays - 1);
    // The spans start 0, 7, 14, 21 and 28 days from today; the last is cut at day 29, which leaves
    // it two days.
    for (QDate from = today; from <= last; from = from.addDays(7))
        spans->append({from, std::min(from.addDays(6), last), 0});
    QSqlQuery q(db);
    if (!run(q, "SELECT EndDate, COUNT(*) FROM Registry WHERE EndDate >= ? AND EndDate <= ? GROUP BY EndDate",
             {DateText(today), DateText(last)}, error))
        return false;
    while (q.next()) {
        const QDate end = QDate::fromString(q.value(0).toString(), Qt::ISODate);
        if (end.isValid())
            (*spans)[today.daysTo(end) / 7].count += q.value(1).toInt();
    }
    return true;
}

bool joinsByMonth(const QSqlDatabase &db, const QDate &today, QList<MonthJoins> *months, QString *error)
{
    months->clear();
    // Eleven months back from the first of this month, so the loop below makes twelve entries,
    // this month included.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-11);
    for (QDate month = first; month <= today; month = month.addMonths(1))
        months->append({month.toString("yyyy-MM"), 0, 0});
    // Each member's first registration day from the index on (Gono, GDate) alone.
    QSqlQuery q(db);
    // The inner select has no date limit, so someone who first registered before the twelve months
    // counts as a renewal, not as new. Two programs on a first day of the 3rd and one more on the
    // 20th give 1 new member, through DISTINCT, and 1 renewal.
    if (!run(q,
             "SELECT substr(R.GDate, 1, 7), "
             "COUNT(DISTINCT CASE WHEN R.GDate = F.FirstDate THEN R.Gono END), "
             "SUM(CASE WHEN R.GDate > F.FirstDate THEN 1 ELSE 0 END) "
             "FROM Registry R JOIN (SELECT Gono, MIN(GDate) AS FirstDate FROM Registry GROUP BY Gono) F "
             "ON F.Gono = R.Gono WHERE R.GDate >= ? AND R.GDate <= ? GROUP BY substr(R.GDate, 1, 7)",
             {DateText(first), DateText(today)}, error))
        return false;
    while (q.next()) {
        // Months are matched by their yyyy-MM text; one without registrations has no result row
        // and keeps its zeros.
        for (MonthJoins &month : *months) {
            if (month.month == q.value(0).toString()) {
                month.newMembers = q.value(1).toInt();
                month.renewals = q.value(2).toInt();
            }
        }
    }
    return true;
}

bool topDebtors(const QSqlDatabase &db, QList<Debtor> *debtors, QString *error)
{
    debtors->clear();
    QSqlQuery q(db);
    // Gono settles equal debts, so the cut at the limit is the same on each run. Fewer rows come
    // back when fewer members owe.
    if (!run(
            q,
            QString("SELECT Gono, Name, MiPay FROM Gomast WHERE MiPay > 0 ORDER BY MiPay DESC, Gono LIMIT %1")
                .arg(DebtorCount),
            {}, error))
        return false;
    while (q.next())
        debtors->append({q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble()});
    return true;
}

} // namespace reports
