#pragma once

#include "reports/core/DailyRevenue.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

class QSqlDatabase;

namespace reports {

// The owner's dashboard: each figure is one grouped statement over the club.

constexpr int HeatDays = 28;

// Visits of the four weeks ending on `to`, by weekday (0 = "일" … 6 = "토")
// and hour of day. A visit without a readable hour is left out.
struct VisitHeat
{
    QDate from;
    QDate to;
    std::array<std::array<int, 24>, 7> counts = {};
};
bool visitHeat(const QSqlDatabase &db, const QDate &today, VisitHeat *heat, QString *error);

// Every day of the month, split as the daily revenue summary splits it; a day
// without takings has every amount 0.
bool monthTakings(const QSqlDatabase &db, const QDate &month, QList<DailyRevenueRow> *days, QString *error);
// The nine takings of a day (its totals and receivables left out) and their captions.
QStringList takingsCaptions();
QList<double> takings(const DailyRevenueRow &day);

constexpr int EndingDays = 30;

// Registrations ending in the 30 days from today, in spans of seven days
// (the last span holds the two days left).
struct EndingSpan
{
    QDate from;
    QDate to;
    int count = 0;
};
bool endingRegistrations(const QSqlDatabase &db, const QDate &today, QList<EndingSpan> *spans,
                         QString *error);

// Per month of the twelve ending with today's: members whose first
// registration falls in the month (however many programs they took that
// day), and registrations made on a later day than the member's first.
struct MonthJoins
{
    QString month; // YYYY-MM
    int newMembers = 0;
    int renewals = 0;
};
bool joinsByMonth(const QSqlDatabase &db, const QDate &today, QList<MonthJoins> *months, QString *error);

// The members owing the most, largest first.
constexpr int DebtorCount = 10;
struct Debtor
{
    QString gono;
    QString name;
    double miPay = 0;
};
bool topDebtors(const QSqlDatabase &db, QList<Debtor> *debtors, QString *error);

} // namespace reports
