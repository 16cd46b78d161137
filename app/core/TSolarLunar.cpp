#include "app/core/TSolarLunar.h"

#include "app/core/Clock.h"

#include <array>
#include <cmath>
#include <numbers>

namespace app {

namespace {

// ---- Calendar: proleptic Gregorian, and a year divisible by 4000 is not a leap year.

constexpr int daysInMonth(int year, int month)
{
    if (month == 2)
        return 30 - (year % 100 == 0) - (year % 400 != 0) - (year % 4 != 0) - (year % 4000 == 0);
    return (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
}

// Days since 0001-01-01. Days past the end of a month run on into the next one.
constexpr qint64 dayNumber(int year, int month, int day)
{
    const qint64 y = year - 1;
    qint64 n = 365 * y + y / 4 - y / 100 + y / 400 - y / 4000;
    for (int m = 1; m < month; ++m)
        n += daysInMonth(year, m);
    return n + day - 1;
}

struct Ymd
{
    int year;
    int month;
    int day;
};

Ymd fromDayNumber(qint64 n)
{
    int year = int(n / 365.2425) + 1;
    while (dayNumber(year, 1, 1) > n)
        --year;
    while (dayNumber(year + 1, 1, 1) <= n)
        ++year;
    int left = int(n - dayNumber(year, 1, 1));
    int month = 1;
    while (left >= daysInMonth(year, month))
        left -= daysInMonth(year, month++);
    return {year, month, left + 1};
}

// A moment is a count of minutes since 0001-01-01 00:00 Korean local time.
constexpr qint64 kMinutesPerDay = 1440;

qint64 dayOf(qint64 moment)
{
    return moment >= 0 ? moment / kMinutesPerDay : -((-moment + kMinutesPerDay - 1) / kMinutesPerDay);
}

QDateTime toDateTime(qint64 moment)
{
    const Ymd d = fromDayNumber(dayOf(moment));
    const int minute = int(moment - dayOf(moment) * kMinutesPerDay);
    return QDateTime(QDate(d.year, d.month, d.day), QTime(minute / 60, minute % 60), Qt::UTC);
}

qint64 fromDateTime(const QDateTime &t)
{
    const QDate d = t.date();
    return dayNumber(d.year(), d.month(), d.day()) * kMinutesPerDay + t.time().hour() * 60 +
           t.time().minute();
}

QString dateText(qint64 day)
{
    const Ymd d = fromDayNumber(day);
    return QStringLiteral("%1-%2-%3")
        .arg(d.year, 4, 10, QLatin1Char('0'))
        .arg(d.month, 2, 10, QLatin1Char('0'))
        .arg(d.day, 2, 10, QLatin1Char('0'));
}

// Characters 1-4, 6-7 and 9-10.
Ymd parseDate(const QString &text)
{
    return {text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt()};
}

// ---- Mean solar terms.

constexpr qint64 kTropicalYear = 525949;
// Minutes from 입춘; even entries begin solar months, odd entries are their principal terms.
constexpr std::array<qint64, 25> kTermOffset = {
    0,      21355,  42843,  64498,  86335,  108366, 130578, 152958, 175471, 198077, 220728, 243370, 265955,
    288432, 310767, 332928, 354903, 376685, 398290, 419736, 441060, 462295, 483493, 504693, 525949};
constexpr qint64 kEpoch = dayNumber(1996, 2, 4) * kMinutesPerDay + 22 * 60 + 8;

struct MeanTerms
{
    int month;        // 0 = the solar month that begins with 입춘
    qint64 yearStart; // the latest mean 입춘
};

MeanTerms meanTermsAt(qint64 moment)
{
    const qint64 w = ((moment - kEpoch) % kTropicalYear + kTropicalYear) % kTropicalYear;
    int month = 0;
    while (kTermOffset[2 * month + 2] <= w)
        ++month;
    return {month, moment - w};
}

// ---- Moon and sun.

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr qint64 kDayCountOrigin = dayNumber(1995, 12, 31);

double reduceAngle(double a)
{
    a -= 360.0 * std::trunc(a / 360.0);
    while (a < 0)
        a += 360.0;
    while (a >= 360.0)
        a -= 360.0;
    return a;
}

// Angle of the moon ahead of the sun, in degrees; x in days since 1995-12-31 00:00 UT.
double elongation(double x)
{
    const double sunMean = reduceAngle(0.98564736 * x + 278.956807);
    const double sunPerigee = reduceAngle(0.00004708 * x + 282.869498);
    const double m = (sunMean - sunPerigee) * kDegree;
    const double sun = reduceAngle(sunMean + 1.919 * std::sin(m) + 0.02 * std::sin(2 * m));

    const double moonMean = reduceAngle(13.17639648 * x + 27.836584);
    const double moonPerigee = reduceAngle(0.11140356 * x + 280.425774);
    const double mm = (moonMean - moonPerigee) * kDegree;
    const double node = reduceAngle(202.489407 - 0.05295377 * x);
    const double f = (moonMean - node) * kDegree;
    const double c = 5.068889 * std::sin(mm) + 0.146111 * std::sin(2 * mm) + 0.01 * std::sin(3 * mm) -
                     0.238056 * std::sin(m) - 0.087778 * std::sin(mm + m) + 0.048889 * std::sin(mm - m) -
                     0.129722 * std::sin(2 * f) - 0.011111 * std::sin(2 * f - mm) -
                     0.012778 * std::sin(2 * f + mm);
    return reduceAngle(reduceAngle(moonMean + c) - sun);
}

constexpr double kHourStep = 0.04166666666;
constexpr double kMinuteStep = 6.94444e-4;

qint64 momentOfDayCount(double x)
{
    return kDayCountOrigin * kMinutesPerDay + qint64(std::trunc((x + 0.375) * 1440.0));
}

// The elongation never grows by more than about 13.6 degrees a day; this bound has a margin.
constexpr double kFastestElongation = 14.0;

// Does x += step while keep(E(x)), ending exactly where that plain loop would. room(E) is how
// many degrees E still has to travel before keep can fail; runs of steps that even the fastest
// moon could not cover are taken without evaluating E, and only their end is checked.
template <typename Keep, typename Room> double stepWhile(double x, double step, Keep keep, Room room)
{
    double e = elongation(x);
    for (;;) {
        const double roomBefore = room(e);
        const long sure = long(roomBefore / (kFastestElongation * std::abs(step))) - 1;
        if (!keep(e) || sure <= 0)
            break;
        double y = x;
        for (long i = 0; i < sure; ++i)
            y += step;
        const double ey = elongation(y);
        const double roomAfter = room(ey);
        if (!keep(ey) || roomAfter <= 0 || roomAfter > roomBefore)
            break;
        x = y;
        e = ey;
    }
    while (keep(e)) {
        x += step;
        e = elongation(x);
    }
    return x;
}

double previousNewMoonFrom(double u)
{
    u = stepWhile(
        u, -1.0, [](double e) { return e > 13.5; }, [](double e) { return e - 13.5; });
    u = stepWhile(
        u, -kHourStep, [](double e) { return e > 1.0; }, [](double e) { return e - 1.0; });
    return stepWhile(
        u, -kMinuteStep, [](double e) { return e < 359.99; }, [](double e) { return e; });
}

double nextNewMoonFrom(double v, double dayThreshold)
{
    v = stepWhile(
        v, 1.0, [=](double e) { return e < dayThreshold; }, [=](double e) { return dayThreshold - e; });
    v = stepWhile(
        v, kHourStep, [](double e) { return e < 359.0; }, [](double e) { return 359.0 - e; });
    return stepWhile(
        v, kMinuteStep, [](double e) { return e > 0.01; }, [](double e) { return 360.0 - e; });
}

struct NewMoonPair
{
    qint64 current;
    qint64 next;
};

NewMoonPair newMoonsOf(qint64 day)
{
    const double x0 = double(day - kDayCountOrigin);
    const double u = previousNewMoonFrom(x0);
    const double v = nextNewMoonFrom(x0, 346.5);
    NewMoonPair pair{momentOfDayCount(u), momentOfDayCount(v)};
    // A new moon later on the same day already begins this day's month.
    if (dayOf(pair.next) == day) {
        pair.current = pair.next;
        pair.next = momentOfDayCount(nextNewMoonFrom(v, 347.0));
    }
    return pair;
}

// ---- Lunar months as the mean-term method reckons them.

struct LunarMonth
{
    qint64 start; // first solar day
    qint64 end;   // first solar day of the next month
    int year;
    int month;
    bool leap;
};

bool liesIn(const Ymd &term, const Ymd &first, const Ymd &next)
{
    return (term.month == first.month && term.day >= first.day) ||
           (term.month == next.month && term.day < next.day);
}

LunarMonth reckonedMonth(qint64 day)
{
    const NewMoonPair moons = newMoonsOf(day);
    LunarMonth result{dayOf(moons.current), dayOf(moons.next), 0, 0, false};
    const Ymd first = fromDayNumber(result.start);
    const Ymd next = fromDayNumber(result.end);

    const MeanTerms terms = meanTermsAt(moons.current);
    const int principalA = 2 * terms.month + 1;
    const int principalB = principalA == 23 ? 1 : principalA + 2;
    const qint64 momentA = terms.yearStart + kTermOffset[principalA];
    const qint64 momentB =
        momentA + kTermOffset[principalB] - kTermOffset[principalA] + (principalA == 23 ? kTropicalYear : 0);
    const Ymd a = fromDayNumber(dayOf(momentA));
    const Ymd b = fromDayNumber(dayOf(momentB));

    if (liesIn(a, first, next)) {
        result.month = terms.month + 1;
    } else if (liesIn(b, first, next) || (b.month > first.month && b.month < next.month)) {
        result.month = (principalB - 1) / 2 + 1;
    } else {
        result.month = terms.month + 1;
        result.leap = true;
    }
    result.year = first.year - (result.month == 12 && first.month == 1 ? 1 : 0);

    // The mean terms can misplace a leap month early in the year; the month before settles it.
    if (result.month <= 5 || result.month == 12 || (result.month == 11 && result.leap)) {
        const int previous = reckonedMonth(result.start - 2).month;
        const int expected = result.month == 1 ? 12 : result.month - 1;
        if (previous == expected) {
            result.leap = false;
        } else if (previous == result.month) {
            result.leap = true;
        } else {
            result.leap = false;
            if (result.month == 1) {
                result.month = 12;
                --result.year;
            } else {
                --result.month;
            }
        }
    }
    return result;
}

// ---- Months where the official calendar differs from the reckoning.

struct OfficialMonth
{
    int year;
    int month;
    bool leap;
    qint64 start;
    int length;

    qint64 end() const { return start + length; }
};

constexpr OfficialMonth official(int year, int month, bool leap, int y, int m, int d, int length)
{
    return {year, month, leap, dayNumber(y, m, d), length};
}

// New moons within minutes of midnight, months before 1912 reckoned at UTC+8, and leap
// months that the true solar terms place differently.
constexpr std::array<OfficialMonth, 24> kOfficialMonths = {
    official(1903, 9, false, 1903, 10, 20, 30),  official(1903, 12, false, 1904, 1, 17, 30),
    official(1904, 10, false, 1904, 11, 7, 30),  official(1905, 4, false, 1905, 5, 4, 30),
    official(1907, 6, false, 1907, 7, 10, 30),   official(1908, 4, false, 1908, 4, 30, 30),
    official(1908, 9, false, 1908, 9, 25, 30),   official(1909, 8, false, 1909, 9, 14, 30),
    official(1911, 11, false, 1911, 12, 20, 30), official(1922, 5, true, 1922, 6, 25, 29),
    official(1922, 6, false, 1922, 7, 24, 30),   official(1976, 9, false, 1976, 10, 23, 30),
    official(1976, 10, false, 1976, 11, 22, 29), official(2015, 7, false, 2015, 8, 14, 30),
    official(2016, 1, false, 2016, 2, 8, 30),    official(2017, 2, false, 2017, 2, 26, 30),
    official(2019, 10, false, 2019, 10, 28, 30), official(2019, 11, false, 2019, 11, 27, 29),
    official(2033, 8, false, 2033, 8, 25, 29),   official(2033, 9, false, 2033, 9, 23, 30),
    official(2033, 10, false, 2033, 10, 23, 30), official(2033, 11, false, 2033, 11, 22, 30),
    official(2033, 11, true, 2033, 12, 22, 29),  official(2044, 10, false, 2044, 11, 19, 30),
};

const OfficialMonth *officialMonthAt(qint64 day)
{
    for (const OfficialMonth &m : kOfficialMonths)
        if (day >= m.start && day < m.end())
            return &m;
    return nullptr;
}

// A reckoned month boundary a day off an official one is that official boundary.
qint64 snapToOfficial(qint64 boundary)
{
    constexpr qint64 kReach = 1;
    for (const OfficialMonth &m : kOfficialMonths) {
        if (std::abs(boundary - m.start) <= kReach)
            return m.start;
        if (std::abs(boundary - m.end()) <= kReach)
            return m.end();
    }
    return boundary;
}

// The lunar month that contains the solar day, official where the table says so.
LunarMonth monthAt(qint64 day)
{
    if (const OfficialMonth *m = officialMonthAt(day))
        return {m->start, m->end(), m->year, m->month, m->leap};

    LunarMonth month = reckonedMonth(day);
    // Moving a boundary hands the days between to the neighbouring month.
    for (int tries = 0; tries < 3; ++tries) {
        const qint64 start = snapToOfficial(month.start);
        const qint64 end = snapToOfficial(month.end);
        if (day < start) {
            month = reckonedMonth(month.start - 1);
        } else if (day >= end) {
            month = reckonedMonth(month.end);
        } else {
            month.start = start;
            month.end = end;
            break;
        }
    }
    return month;
}

const OfficialMonth *officialMonthNamed(int year, int month, bool leap)
{
    for (const OfficialMonth &m : kOfficialMonths)
        if (m.year == year && m.month == month && m.leap == leap)
            return &m;
    return nullptr;
}

qint64 solarDayOfLunar(int year, int month, int day, bool leap)
{
    if (const OfficialMonth *m = officialMonthNamed(year, month, leap))
        return m->start + day - 1;

    // The month holding the mean principal term is the month, or the one before it.
    const qint64 springStart = meanTermsAt(dayNumber(year, 2, 15) * kMinutesPerDay).yearStart;
    const qint64 principal = dayOf(springStart + kTermOffset[2 * month - 1]);
    const LunarMonth first = monthAt(principal);
    const LunarMonth second = monthAt(first.end);
    const auto named = [&](const LunarMonth &m) { return m.year == year && m.month == month; };
    if (named(first) && !(leap && named(second)))
        return first.start + day - 1;
    if (named(second))
        return second.start + day - 1;
    // Where the official calendar numbers months earlier than the mean terms do, the term
    // lies a month late, and a leap month asked for may not exist there.
    if (const OfficialMonth *m = officialMonthNamed(year, month, false))
        return m->start + day - 1;
    return first.start + day - 1;
}

} // namespace

TSolarLunar::TSolarLunar()
{
    setSolarDate(Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
}

TSolarLunar::TSolarLunar(bool intercalaryMoon) : TSolarLunar()
{
    m_intercalary = intercalaryMoon;
}

void TSolarLunar::setSolarDate(const QString &date)
{
    m_solar = date;
    if (date.size() != 10) {
        m_lunar.clear();
        return;
    }
    const Ymd solar = parseDate(date);
    const qint64 day = dayNumber(solar.year, solar.month, solar.day);
    const LunarMonth month = monthAt(day);
    m_lunar = QStringLiteral("%1-%2-%3")
                  .arg(month.year, 4, 10, QLatin1Char('0'))
                  .arg(month.month, 2, 10, QLatin1Char('0'))
                  .arg(int(day - month.start + 1), 2, 10, QLatin1Char('0'));
    m_intercalary = month.leap;
    m_largeMonth = month.end - month.start == 30;
}

void TSolarLunar::setLunarDate(const QString &date)
{
    m_lunar = date;
    if (date.size() != 10) {
        m_solar.clear();
        return;
    }
    const Ymd lunar = parseDate(date);
    if (lunar.month < 1 || lunar.month > 12) {
        m_solar.clear();
        return;
    }
    setSolarDate(dateText(solarDayOfLunar(lunar.year, lunar.month, lunar.day, m_intercalary)));
}

void TSolarLunar::setIntercalaryMoon(bool leap)
{
    m_intercalary = leap;
    setLunarDate(m_lunar);
}

TSolarLunar::NewMoons TSolarLunar::newMoonsAround(QDate date)
{
    const NewMoonPair pair = newMoonsOf(dayNumber(date.year(), date.month(), date.day()));
    return {toDateTime(pair.current), toDateTime(pair.next)};
}

TSolarLunar::SolarTerms TSolarLunar::meanSolarTerms(const QDateTime &moment)
{
    const MeanTerms terms = meanTermsAt(fromDateTime(moment));
    const auto term = [&](int index) { return toDateTime(terms.yearStart + kTermOffset[index]); };
    return {term(2 * terms.month), term(2 * terms.month + 1), term(2 * terms.month + 2)};
}

} // namespace app
