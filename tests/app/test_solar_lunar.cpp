/*
 * Checks the conversion between solar and lunar calendar dates, in both directions, against tables
 * of known dates and then over a continuous run of days. The table tests feed a converter one date
 * text and read back the other date, the leap-month flag and the month length that the same call
 * produced. Other tests call the static new moon and solar term functions directly, or pin down
 * how the converter handles a changed flag, malformed text and its starting date. The last test
 * needs no expected dates: it requires the lunar days to follow on from one another and each to
 * convert back to its solar day. Converters are local to a test, so the only state that could leak
 * between tests is the fixed time in Clock.
 */
#include "app/core/Clock.h"
#include "app/core/TSolarLunar.h"

#include <QtTest>

#include <optional>

using namespace app;

namespace {

// Seconds are left out, so two times compare equal when they fall in the same minute; the expected
// texts in the tables are written to that precision.
QString minuteText(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

// Text that is not a valid ISO date yields an invalid QDate instead of an error, so a typo in a
// table row only shows up later as a failed comparison.
QDate date(const char *text)
{
    return QDate::fromString(QString::fromLatin1(text), Qt::ISODate);
}

} // namespace

// QtTest finds the tests through the private slots and runs them in declaration order. A slot
// whose name ends in _data is not a test itself: it fills the table for the slot with the same
// name without that ending, so the two must be renamed together.
class TestSolarLunar : public QObject
{
    Q_OBJECT

private slots:
    void solarToLunar_data();
    void solarToLunar();
    void lunarToSolar_data();
    void lunarToSolar();
    void newMoonsAndMeanTerms_data();
    void newMoonsAndMeanTerms();
    void settingTheLeapFlagConvertsAgain();
    void textOfOtherLengthIsNotConverted();
    void startsOnToday();
    void yearsDivisibleBy4000HaveNo29February();
    void everyDayRoundTrips();
};

void TestSolarLunar::solarToLunar_data()
{
    // Column names and types must match the QFETCH lines of the test. The lunar text carries no
    // mark for a leap month, hence the separate leap column; large means that the month has 30
    // days instead of 29.
    QTest::addColumn<QString>("solar");
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<bool>("large");

    // The leap month starts on 2004-03-21, so 04-08 is its 19th day. The next month starts on
    // 04-19, which leaves 29 days and makes large false.
    QTest::newRow("leap 2nd month") << "2004-04-08"
                                    << "2004-02-19" << true << false;
    // This month starts on 2004-02-20 and runs through 03-20, which is 30 days. It has the same
    // number as the leap month above, so only the flag tells them apart.
    QTest::newRow("regular 2nd month") << "2004-03-03"
                                       << "2004-02-13" << false << true;
    QTest::newRow("new year") << "2024-02-10"
                              << "2024-01-01" << false << false;
    QTest::newRow("harvest moon") << "2024-09-17"
                                  << "2024-08-15" << false << true;
    QTest::newRow("first of a leap month") << "2023-03-22"
                                           << "2023-02-01" << true << false;
    QTest::newRow("new moon on new year's eve") << "2024-12-31"
                                                << "2024-12-01" << false << false;
    QTest::newRow("first day of the range") << "1900-01-31"
                                            << "1900-01-01" << false << false;
    // The mean terms find no principal term here; the month before shows it is no leap month.
    QTest::newRow("1985 new year, not a leap 1st") << "1985-02-20"
                                                   << "1985-01-01" << false << false;

    // Official months that start a day before the reckoned new moon, and the month before,
    // which loses that day.
    QTest::newRow("1903 month before official") << "1903-10-19"
                                                << "1903-08-29" << false << false;
    // From 10-20 through 11-18 the official month has 30 days, while the 8th month before it ends
    // on 10-19 with its 29th day.
    QTest::newRow("1903 official first day") << "1903-10-20"
                                             << "1903-09-01" << false << true;
    QTest::newRow("1903 official last day") << "1903-11-18"
                                            << "1903-09-30" << false << true;
    QTest::newRow("1903 month after official") << "1903-11-19"
                                               << "1903-10-01" << false << true;
    // The lunar year changes with the 1st lunar month and not in January, so this day of 1904
    // still belongs to lunar year 1903. The month has 30 days, which puts the new year on 02-16.
    QTest::newRow("12th month in January") << "1904-01-17"
                                           << "1903-12-01" << false << true;
    QTest::newRow("after 12th month in January") << "1904-02-16"
                                                 << "1904-01-01" << false << true;
    QTest::newRow("2016 before new year") << "2016-02-07"
                                          << "2015-12-29" << false << false;
    QTest::newRow("2016 new year") << "2016-02-08"
                                   << "2016-01-01" << false << true;
    QTest::newRow("2017 1st month shortened") << "2017-02-25"
                                              << "2017-01-29" << false << false;
    QTest::newRow("2044 official") << "2044-11-19"
                                   << "2044-10-01" << false << true;

    // Official months that start a day after the reckoned new moon: the month before keeps it.
    QTest::newRow("1976 last day kept") << "1976-11-21"
                                        << "1976-09-30" << false << true;
    QTest::newRow("1976 next official") << "1976-11-22"
                                        << "1976-10-01" << false << false;
    QTest::newRow("1976 after official") << "1976-12-21"
                                         << "1976-11-01" << false << false;
    // The 10th month keeps 11-26 as its 30th day, so the 11th runs from 11-27 through 12-25, 29
    // days, and the 12th starts on 12-26.
    QTest::newRow("2019 last day kept") << "2019-11-26"
                                        << "2019-10-30" << false << true;
    QTest::newRow("2019 month after") << "2019-12-26"
                                      << "2019-12-01" << false << true;

    // Leap months placed by the true solar terms.
    QTest::newRow("1922 leap 5th") << "1922-06-25"
                                   << "1922-05-01" << true << false;
    QTest::newRow("1922 6th") << "1922-07-24"
                              << "1922-06-01" << false << true;
    QTest::newRow("1922 7th") << "1922-08-23"
                              << "1922-07-01" << false << false;
    // The 7th month starts on 07-26, so 08-24 is its 30th day and the following day must open the
    // 8th month, not a second 7th.
    QTest::newRow("2033 7th") << "2033-08-24"
                              << "2033-07-30" << false << true;
    QTest::newRow("2033 8th, not leap 7th") << "2033-08-25"
                                            << "2033-08-01" << false << false;
    QTest::newRow("2033 11th") << "2033-12-21"
                               << "2033-11-30" << false << true;
    // The regular 11th month fills 11-22 through 12-21. The leap month then takes 12-22 through
    // 01-19, 29 days, before the 12th begins.
    QTest::newRow("2033 leap 11th") << "2033-12-22"
                                    << "2033-11-01" << true << false;
    QTest::newRow("2033 12th") << "2034-01-20"
                               << "2033-12-01" << false << true;
}

void TestSolarLunar::solarToLunar()
{
    QFETCH(QString, solar);
    QFETCH(QString, lunar);
    QFETCH(bool, leap);
    QFETCH(bool, large);

    // A new converter already holds today's date; the call below replaces it, so the outcome does
    // not depend on the day the test runs.
    TSolarLunar converter;
    converter.setSolarDate(solar);
    QCOMPARE(converter.SolarDate(), solar);
    QCOMPARE(converter.LunarDate(), lunar);
    QCOMPARE(converter.IntercalaryMoon(), leap);
    QCOMPARE(converter.LargeMonthBool(), large);
}

void TestSolarLunar::lunarToSolar_data()
{
    // The lunar text and the flag go in together. The two After columns hold what the converter
    // reports afterwards, which differs from the input when the requested day or leap month does
    // not exist.
    QTest::addColumn<QString>("lunar");
    QTest::addColumn<bool>("leapFlag");
    QTest::addColumn<QString>("solar");
    QTest::addColumn<QString>("lunarAfter");
    QTest::addColumn<bool>("leapAfter");

    // The same text gives two solar dates depending on the flag: the leap month starts on 03-21
    // and the regular one on 02-20, so their 19th days are 04-08 and 03-09.
    QTest::newRow("leap month asked") << "2004-02-19" << true << "2004-04-08"
                                      << "2004-02-19" << true;
    QTest::newRow("regular month asked") << "2004-02-19" << false << "2004-03-09"
                                         << "2004-02-19" << false;
    QTest::newRow("regular month") << "2004-02-13" << false << "2004-03-03"
                                   << "2004-02-13" << false;
    // Asking for a leap month that the year lacks gives the regular month of that number, and the
    // flag is reset to false.
    QTest::newRow("no leap 8th in 2024") << "2024-08-15" << true << "2024-09-17"
                                         << "2024-08-15" << false;
    QTest::newRow("12th in next year") << "2024-12-15" << false << "2025-01-14"
                                       << "2024-12-15" << false;
    // A day past the end of the month runs over into the next one. The 1st month starts on 02-10
    // and has 29 days, so day 30 is 03-10, reported as the 1st of the 2nd month.
    QTest::newRow("30th of a small month") << "2024-01-30" << false << "2024-03-10"
                                           << "2024-02-01" << false;
    // Running over from a leap month also clears the flag, because the day reached lies in the
    // regular 3rd month.
    QTest::newRow("30th of small leap") << "2023-02-30" << true << "2023-04-20"
                                        << "2023-03-01" << false;

    QTest::newRow("official month") << "1903-09-01" << false << "1903-10-20"
                                    << "1903-09-01" << false;
    QTest::newRow("shortened month") << "1903-08-30" << false << "1903-10-20"
                                     << "1903-09-01" << false;
    QTest::newRow("lengthened month") << "1976-09-30" << false << "1976-11-21"
                                      << "1976-09-30" << false;
    QTest::newRow("official small month") << "2019-11-30" << false << "2019-12-26"
                                          << "2019-12-01" << false;
    QTest::newRow("1922 leap 5th") << "1922-05-01" << true << "1922-06-25"
                                   << "1922-05-01" << true;
    QTest::newRow("1922 regular 5th") << "1922-05-01" << false << "1922-05-27"
                                      << "1922-05-01" << false;
    QTest::newRow("1922 no leap 6th") << "1922-06-01" << true << "1922-07-24"
                                      << "1922-06-01" << false;
    QTest::newRow("2033 no leap 7th") << "2033-07-01" << true << "2033-07-26"
                                      << "2033-07-01" << false;
    QTest::newRow("2033 8th") << "2033-08-01" << false << "2033-08-25"
                              << "2033-08-01" << false;
    QTest::newRow("2033 8th, leap asked") << "2033-08-01" << true << "2033-08-25"
                                          << "2033-08-01" << false;
    QTest::newRow("2033 10th") << "2033-10-15" << false << "2033-11-06"
                               << "2033-10-15" << false;
    QTest::newRow("2033 leap 11th") << "2033-11-01" << true << "2033-12-22"
                                    << "2033-11-01" << true;
    QTest::newRow("2033 regular 11th") << "2033-11-01" << false << "2033-11-22"
                                       << "2033-11-01" << false;
}

void TestSolarLunar::lunarToSolar()
{
    QFETCH(QString, lunar);
    QFETCH(bool, leapFlag);
    QFETCH(QString, solar);
    QFETCH(QString, lunarAfter);
    QFETCH(bool, leapAfter);

    // The flag has to be set before the lunar text, since it decides which of two months with the
    // same number is meant.
    TSolarLunar converter(leapFlag);
    converter.setLunarDate(lunar);
    QCOMPARE(converter.SolarDate(), solar);
    QCOMPARE(converter.LunarDate(), lunarAfter);
    QCOMPARE(converter.IntercalaryMoon(), leapAfter);
}

void TestSolarLunar::newMoonsAndMeanTerms_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("newMoon");
    QTest::addColumn<QString>("nextNewMoon");
    QTest::addColumn<QString>("sectional");
    QTest::addColumn<QString>("principal");
    QTest::addColumn<QString>("nextSectional");

    // The new moons are the ones that begin the day's month and the month after it. The two
    // sectional terms enclose the day, while the principal term between them may lie before or, as
    // here, after it.
    QTest::newRow("2004-04-08") << date("2004-04-08") << "2004-03-21 07:42"
                                << "2004-04-19 22:26"
                                << "2004-04-04 19:35"
                                << "2004-04-20 02:46"
                                << "2004-05-05 12:58";
    QTest::newRow("2004-03-03") << date("2004-03-03") << "2004-02-20 18:09"
                                << "2004-03-21 07:42"
                                << "2004-02-04 20:40"
                                << "2004-02-19 16:35"
                                << "2004-03-05 14:43";
    // New moons later than the day count's 09:00 already begin that day's month.
    QTest::newRow("new moon that evening") << date("2004-02-20") << "2004-02-20 18:09"
                                           << "2004-03-21 07:42"
                                           << "2004-02-04 20:40"
                                           << "2004-02-19 16:35"
                                           << "2004-03-05 14:43";
    // Together with the first row this shows why the month is a leap one: the principal terms of
    // 03-20 and 04-20 fall just before its first day, 03-21, and after its last, 04-18, so it
    // contains none.
    QTest::newRow("new moon that morning") << date("2004-03-21") << "2004-03-21 07:42"
                                           << "2004-04-19 22:26"
                                           << "2004-03-05 14:43"
                                           << "2004-03-20 15:38"
                                           << "2004-04-04 19:35";
    // Before the day count's origin the minutes are truncated toward zero, i.e. rounded up.
    QTest::newRow("before 1996") << date("1990-01-10") << "1989-12-28 12:22"
                                 << "1990-01-27 04:37"
                                 << "1990-01-05 23:38"
                                 << "1990-01-20 16:58"
                                 << "1990-02-04 11:14";
}

void TestSolarLunar::newMoonsAndMeanTerms()
{
    QFETCH(QDate, day);
    QFETCH(QString, newMoon);
    QFETCH(QString, nextNewMoon);
    QFETCH(QString, sectional);
    QFETCH(QString, principal);
    QFETCH(QString, nextSectional);

    const TSolarLunar::NewMoons moons = TSolarLunar::newMoonsAround(day);
    QCOMPARE(minuteText(moons.current), newMoon);
    QCOMPARE(minuteText(moons.next), nextNewMoon);

    // Midnight is given in UTC, so the time zone of the machine does not shift the instant.
    const TSolarLunar::SolarTerms terms = TSolarLunar::meanSolarTerms(QDateTime(day, QTime(0, 0), Qt::UTC));
    QCOMPARE(minuteText(terms.sectional), sectional);
    QCOMPARE(minuteText(terms.principal), principal);
    QCOMPARE(minuteText(terms.nextSectional), nextSectional);
}

void TestSolarLunar::settingTheLeapFlagConvertsAgain()
{
    TSolarLunar converter(false);
    converter.setLunarDate(QStringLiteral("2004-02-19"));
    QCOMPARE(converter.SolarDate(), QStringLiteral("2004-03-09"));

    // Changing the flag alone repeats the conversion from the lunar text already set. The regular
    // month has 30 days, so the same day of the leap month comes 30 days later, and the month
    // length changes with it.
    converter.setIntercalaryMoon(true);
    QCOMPARE(converter.SolarDate(), QStringLiteral("2004-04-08"));
    QVERIFY(converter.IntercalaryMoon());
    QVERIFY(!converter.LargeMonthBool());

    converter.setIntercalaryMoon(false);
    QCOMPARE(converter.SolarDate(), QStringLiteral("2004-03-09"));
    QVERIFY(converter.LargeMonthBool());

    // No leap 8th month in 2024: the flag falls back to the result's status.
    converter.setLunarDate(QStringLiteral("2024-08-15"));
    // The request is refused without an error: the solar date stays that of the regular month and
    // the getter returns false again.
    converter.setIntercalaryMoon(true);
    QCOMPARE(converter.SolarDate(), QStringLiteral("2024-09-17"));
    QVERIFY(!converter.IntercalaryMoon());
}

void TestSolarLunar::textOfOtherLengthIsNotConverted()
{
    TSolarLunar converter;
    // Eight characters instead of ten: the text is kept as entered, but the lunar date that the
    // constructor had filled in is cleared.
    converter.setSolarDate(QStringLiteral("2004-4-8"));
    QCOMPARE(converter.SolarDate(), QStringLiteral("2004-4-8"));
    QVERIFY(converter.LunarDate().isEmpty());

    converter.setSolarDate(QStringLiteral("2004-04-08"));
    // The valid date before this sets the flag to true. Empty text then clears both dates but
    // leaves the flag as it was.
    converter.setLunarDate(QString());
    QVERIFY(converter.SolarDate().isEmpty());
    QVERIFY(converter.LunarDate().isEmpty());
    QVERIFY(converter.IntercalaryMoon());

    converter.setLunarDate(QStringLiteral("2004-02-19 "));
    QVERIFY(converter.SolarDate().isEmpty());
}

void TestSolarLunar::startsOnToday()
{
    // The fixed day is the first of a leap month, so the two constructors must differ: the default
    // one takes the flag from the date, the other keeps the flag it was given.
    Clock::setFixed(QDateTime(QDate(2023, 3, 22), QTime(10, 0)));
    const TSolarLunar converter;
    const TSolarLunar keepingFlag(false);
    // Released before the checks, because a failing QCOMPARE returns from the function at once and
    // would leave the time fixed for later tests.
    Clock::clearFixed();

    QCOMPARE(converter.SolarDate(), QStringLiteral("2023-03-22"));
    QCOMPARE(converter.LunarDate(), QStringLiteral("2023-02-01"));
    QVERIFY(converter.IntercalaryMoon());
    QCOMPARE(keepingFlag.SolarDate(), QStringLiteral("2023-03-22"));
    QVERIFY(!keepingFlag.IntercalaryMoon());
}

void TestSolarLunar::yearsDivisibleBy4000HaveNo29February()
{
    TSolarLunar converter;
    // The year 2000 serves as the contrast: it has a 29 February, so that day and 1 March must be
    // different lunar days.
    converter.setSolarDate(QStringLiteral("2000-02-29"));
    const QString leapDay = converter.LunarDate();
    converter.setSolarDate(QStringLiteral("2000-03-01"));
    QVERIFY(converter.LunarDate() != leapDay);

    converter.setSolarDate(QStringLiteral("4000-03-01"));
    const QString march = converter.LunarDate();
    // QDate does count 4000 as a leap year, but the converter must read this text as 1 March. Both
    // texts therefore give one lunar date, and converting it back can only return 1 March.
    converter.setSolarDate(QStringLiteral("4000-02-29"));
    QCOMPARE(converter.LunarDate(), march);
    converter.setLunarDate(march);
    QCOMPARE(converter.SolarDate(), QStringLiteral("4000-03-01"));
}

namespace {

// The initializer in lunarDayOf fills the fields by position, so their order matters.
struct LunarDay
{
    int year;
    int month;
    int day;
    bool leap;
    bool large;
};

// Cuts the text at fixed positions: "2004-02-19" gives 2004, 2 and 19. Empty text would give
// zeros, which follows() does not accept as a successor. The flags describe the converter's latest
// conversion, so this must be called before the next one.
LunarDay lunarDayOf(const TSolarLunar &converter)
{
    const QString text = converter.LunarDate();
    return {text.left(4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt(), converter.IntercalaryMoon(),
            converter.LargeMonthBool()};
}

// The next day of the same month, or the first day of the month that follows.
bool follows(const LunarDay &before, const LunarDay &after)
{
    const bool sameNumber = after.year == before.year && after.month == before.month;
    // Within a month the number, the leap flag and the length must all stay the same, so a length
    // that changes halfway is caught too.
    if (after.day == before.day + 1)
        return sameNumber && after.leap == before.leap && after.large == before.large;
    // Otherwise only day 1 may come next, and only after the last day that the month's own length
    // allows: 30 for a large month, 29 for a small one.
    if (after.day != 1 || before.day != (before.large ? 30 : 29))
        return false;
    // A leap month follows the regular month of the same number, never another leap month: in 2033
    // the 11th is followed by the leap 11th, and that by the 12th.
    const bool leapTwin = sameNumber && !before.leap && after.leap;
    const bool nextMonth = before.month == 12 ? after.month == 1 && after.year == before.year + 1
                                              : after.month == before.month + 1 && after.year == before.year;
    // A month with a new number must be a regular one, since a leap month can only come after its
    // twin.
    return leapTwin || (nextMonth && !after.leap);
}

} // namespace

// Every solar day maps to one lunar day and back, and the lunar days run on without gap or
// repeat, each month as long as LargeMonthBool says.
void TestSolarLunar::everyDayRoundTrips()
{
    TSolarLunar converter;
    // Empty on the first day, which has no predecessor to be compared with.
    std::optional<LunarDay> previous;
    // The run starts on the first day of lunar year 1900 and includes the last day of 2050, some
    // 55,000 days. It stops at the first failure, and the message names the day.
    for (QDate day(1900, 1, 31); day <= QDate(2050, 12, 31); day = day.addDays(1)) {
        const QString solar = day.toString(Qt::ISODate);
        converter.setSolarDate(solar);
        const QString lunar = converter.LunarDate();
        const LunarDay current = lunarDayOf(converter);
        if (previous && !follows(*previous, current))
            QFAIL(qPrintable(QStringLiteral("%1 is lunar %2: a gap or a repeat").arg(solar, lunar)));

        // Relies on the flag left by setSolarDate. For 2004-04-08 the text is 2004-02-19 with the
        // flag true; were the flag false, the way back would end on 2004-03-09.
        converter.setLunarDate(lunar);
        if (converter.SolarDate() != solar)
            QFAIL(qPrintable(QStringLiteral("%1 -> %2 -> %3").arg(solar, lunar, converter.SolarDate())));
        previous = current;
    }
}

// Provides a main() without a GUI application. The class is declared in a .cpp file, so the moc
// output has to be included below, after the class definition.
QTEST_GUILESS_MAIN(TestSolarLunar)
#include "test_solar_lunar.moc"
