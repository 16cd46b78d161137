#include "app/core/ThisYearBirthday.h"

#include "app/core/Clock.h"
#include "app/core/TSolarLunar.h"

namespace app {

namespace {

QString yearText(int year)
{
    return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

} // namespace

std::optional<QString> ThisYearBirthday(const QString &birthDay, const QString &kind, TSolarLunar &converter)
{
    const int year = Clock::today().year();
    const QString monthDay = birthDay.mid(4, 6);
    if (kind == QStringLiteral("양"))
        return yearText(year) + monthDay;
    if (kind != QStringLiteral("음"))
        return std::nullopt;

    converter.setLunarDate(yearText(year) + monthDay);
    // A late lunar birthday can fall in the next solar year; then last lunar year's falls in this one.
    if (converter.SolarDate() > yearText(year) + QStringLiteral("-12-31"))
        converter.setLunarDate(yearText(year - 1) + monthDay);
    return converter.SolarDate();
}

} // namespace app
