#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace app {

// Converts between solar dates and Korean lunar dates, both as "YYYY-MM-DD" text.
// The lunar calendar is reckoned from mean solar terms and an approximate lunar theory,
// except for the few months where that reckoning strays from the official calendar.
//
// After every conversion the four properties describe one day. The leap flag is also an
// input: a lunar date is read as the leap month when the flag is set and that month has a
// leap month, so the flag a conversion leaves behind steers the next one.
class TSolarLunar
{
public:
    // Starts on today's date.
    TSolarLunar();
    // Starts on today's date but holds the given leap flag for the next lunar date set,
    // the way a form keeps its own flag between conversions.
    explicit TSolarLunar(bool intercalaryMoon);

    QString SolarDate() const { return m_solar; }
    void setSolarDate(const QString &date);

    QString LunarDate() const { return m_lunar; }
    void setLunarDate(const QString &date);

    bool IntercalaryMoon() const { return m_intercalary; }
    void setIntercalaryMoon(bool leap);

    bool LargeMonthBool() const { return m_largeMonth; }

    // Korean local wall-clock times, tagged UTC only so that no daylight rule can shift them.
    struct NewMoons
    {
        QDateTime current;
        QDateTime next;
    };
    // The new moon that begins the lunar month of the date, and the one after it.
    static NewMoons newMoonsAround(QDate date);

    struct SolarTerms
    {
        QDateTime sectional;
        QDateTime principal;
        QDateTime nextSectional;
    };
    // Mean solar terms of the solar month that contains the moment.
    static SolarTerms meanSolarTerms(const QDateTime &moment);

private:
    QString m_solar;
    QString m_lunar;
    bool m_intercalary = false;
    bool m_largeMonth = false;
};

} // namespace app
