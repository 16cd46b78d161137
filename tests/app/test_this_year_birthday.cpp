/*
 * Checks the date text that ThisYearBirthday() gives for solar ("양") and lunar ("음") birthdays,
 * with the clock fixed to a chosen day. The converter passed in holds a leap-month flag that lunar
 * conversions both read and change, so the order of calls on one converter affects the results.
 * The data-driven test makes a new converter for each row, while the last test keeps one converter
 * through several calls to show the flag moving on.
 */
#include "app/core/Clock.h"
#include "app/core/TSolarLunar.h"
#include "app/core/ThisYearBirthday.h"

#include <QtTest>

using namespace app;

class TestThisYearBirthday : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test and each data row, even when a check has returned early, so a fixed
    // date does not reach the next one.
    void cleanup() { Clock::clearFixed(); }
    void birthday_data();
    void birthday();
    void leapFlagCarriesFromOneMemberToTheNext();
};

void TestThisYearBirthday::birthday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("birthDay");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("leapFlag");
    QTest::addColumn<QString>("expected"); // empty: no result

    QTest::newRow("solar") << QDate(2024, 3, 1) << "1990-07-15"
                           << "양" << false << "2024-07-15";
    // The result is text, not a QDate, so it can carry a day that 2023 does not have.
    QTest::newRow("solar 29 February") << QDate(2023, 3, 1) << "1992-02-29"
                                       << "양" << false << "2023-02-29";
    QTest::newRow("lunar") << QDate(2024, 3, 1) << "1985-08-15"
                           << "음" << false << "2024-09-17";
    // The 15th of the twelfth lunar month that falls within 2024 belongs to lunar year 2023, which
    // gives 25 January.
    QTest::newRow("lunar, falls in next year") << QDate(2024, 6, 1) << "1980-12-15"
                                               << "음" << false << "2024-01-25";
    // In 2020 the fourth lunar month occurs twice. The flag selects the second, leap one, so 04-08
    // gives 30 May here and 30 April in the next row.
    QTest::newRow("lunar, leap flag set") << QDate(2020, 1, 10) << "1975-04-08"
                                          << "음" << true << "2020-05-30";
    QTest::newRow("lunar, leap flag clear") << QDate(2020, 1, 10) << "1975-04-08"
                                            << "음" << false << "2020-04-30";
    QTest::newRow("unknown kind") << QDate(2024, 3, 1) << "1990-07-15"
                                  << "" << false << "";
}

void TestThisYearBirthday::birthday()
{
    QFETCH(QDate, today);
    QFETCH(QString, birthDay);
    QFETCH(QString, kind);
    QFETCH(bool, leapFlag);
    QFETCH(QString, expected);

    Clock::setFixed(QDateTime(today, QTime(9, 0)));
    TSolarLunar converter(leapFlag);
    const std::optional<QString> result = ThisYearBirthday(birthDay, kind, converter);
    if (expected.isEmpty())
        QVERIFY(!result);
    else
        QCOMPARE(result.value_or(QString()), expected);
}

// The bulk pass uses one converter: each lunar birthday leaves the flag at its result's status.
void TestThisYearBirthday::leapFlagCarriesFromOneMemberToTheNext()
{
    Clock::setFixed(QDateTime(QDate(2020, 1, 10), QTime(9, 0)));
    TSolarLunar converter(true);

    QCOMPARE(ThisYearBirthday(QStringLiteral("1975-04-08"), QStringLiteral("음"), converter),
             QStringLiteral("2020-05-30"));
    QCOMPARE(ThisYearBirthday(QStringLiteral("1960-04-10"), QStringLiteral("음"), converter),
             QStringLiteral("2020-06-01"));
    // The first lunar month of 2020 is not a leap month, so this call clears the flag. The
    // birthday that gave 30 May at the start therefore gives 30 April below.
    QCOMPARE(ThisYearBirthday(QStringLiteral("1970-01-05"), QStringLiteral("음"), converter),
             QStringLiteral("2020-01-29"));
    QVERIFY(!converter.IntercalaryMoon());
    QCOMPARE(ThisYearBirthday(QStringLiteral("1975-04-08"), QStringLiteral("음"), converter),
             QStringLiteral("2020-04-30"));
    // A solar birthday leaves the flag alone.
    QCOMPARE(ThisYearBirthday(QStringLiteral("1975-04-08"), QStringLiteral("양"), converter),
             QStringLiteral("2020-04-08"));
    QVERIFY(!converter.IntercalaryMoon());
}

QTEST_GUILESS_MAIN(TestThisYearBirthday)
#include "test_this_year_birthday.moc"
