/*
 * Checks, row by row, the two parsers that turn the text of an entry box into a value:
 * numberFromBox for amounts and timeFromBox for clock times. Each `_data` slot fills the table
 * that Qt Test feeds to the slot of the same name, one run per row. Both parsers return an
 * optional and report a refusal through a message that names the box, so refused rows check that
 * message as well as the missing value.
 */
#include "sales/core/MoneyInput.h"

#include <QTest>

using namespace sales;

class TestMoneyInput : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("value");
        QTest::newRow("separators") << "1,250,000" << true << 1250000.0;
        QTest::newRow("blanks around") << "  3000 " << true << 3000.0;
        QTest::newRow("negative") << "-20,000" << true << -20000.0;
        QTest::newRow("decimals kept") << "35.35" << true << 35.35;
        QTest::newRow("zero") << "0" << true << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("only separators") << ",," << false << 0.0;
        QTest::newRow("letters") << "5만" << false << 0.0;
        QTest::newRow("blank inside") << "10 000" << false << 0.0;
        QTest::newRow("two points") << "1.2.3" << false << 0.0;
        QTest::newRow("exponent") << "1e5" << false << 0.0;
        QTest::newRow("not a number") << "nan" << false << 0.0;
        QTest::newRow("infinite") << "inf" << false << 0.0;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, taken);
        QFETCH(double, value);
        QString error;
        const std::optional<double> number = numberFromBox(text, "판매금액", &error);
        QCOMPARE(number.has_value(), taken);
        // A mismatch in the line above ends the run, so the optional is dereferenced here only
        // when it holds a value.
        if (taken)
            QCOMPARE(*number, value);
        else
            QCOMPARE(error, "'판매금액' 항목에는 숫자를 입력하세요.");
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("midnight") << "00:00"
                                  << "00:00";
        QTest::newRow("end of day") << "24:00"
                                    << "24:00";
        QTest::newRow("one-digit hour") << "9:30"
                                        << "09:30";
        QTest::newRow("blank of the mask") << " 9:30"
                                           << "09:30";
        QTest::newRow("placeholder of the mask") << "_7:05"
                                                 << "07:05";
        QTest::newRow("last minute") << "23:59"
                                     << "23:59";
        // 24:00 is the upper limit itself, so one minute more is already refused even though 24
        // passes as an hour.
        QTest::newRow("past the end of day") << "24:01"
                                             << "";
        QTest::newRow("hour 25") << "25:00"
                                 << "";
        QTest::newRow("minute 60") << "12:60"
                                   << "";
        QTest::newRow("one-digit minute") << "9:5"
                                          << "";
        QTest::newRow("empty mask") << "  :  "
                                    << "";
        QTest::newRow("no colon") << "0930"
                                  << "";
        QTest::newRow("seconds") << "09:30:00"
                                 << "";
        QTest::newRow("negative") << "-1:00"
                                  << "";
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QString error;
        const std::optional<QString> time = timeFromBox(text, "이용시간 시작", &error);
        // A refusal becomes a null string, which compares equal to the empty text in the stored
        // column.
        QCOMPARE(time.value_or(QString()), stored);
        QCOMPARE(error.isEmpty(), !stored.isEmpty());
        if (!time)
            QVERIFY(error.startsWith("'이용시간 시작' 항목에는 00:00부터 24:00 사이의 시각을"));
    }
};

QTEST_GUILESS_MAIN(TestMoneyInput)
#include "test_money_input.moc"
