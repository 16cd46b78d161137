/*
 * Checks how cardNumber() cuts the member number out of the raw text from a card, driven by two
 * settings. A table of inputs covers the normal cut, leading letters, short data and empty data.
 */
#include "attendance/core/CardData.h"

#include <QTest>

using namespace attendance;

class TestCardData : public QObject
{
    Q_OBJECT
private slots:
    void cutsTheMemberNumber_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("readStart");
        // Acts as a length, not an end position: start 4 with 5 takes characters 4 to 8 of
        // "ABC00012", which is "00012". The start counts from 1.
        QTest::addColumn<int>("readEnd");
        QTest::addColumn<QString>("number");
        QTest::newRow("default settings") << "00012\r" << 1 << 5 << "00012";
        QTest::newRow("three letters before the number") << "ABC00012\r" << 4 << 5 << "00012";
        // Too short for the settings: the carriage return is part of the number.
        QTest::newRow("shorter than the settings") << "0012\r" << 1 << 5 << "0012\r";
        QTest::newRow("start beyond the data") << "00012\r" << 9 << 5 << "";
        QTest::newRow("nothing read") << "" << 1 << 5 << "";
    }
    void cutsTheMemberNumber()
    {
        QFETCH(QString, data);
        QFETCH(int, readStart);
        QFETCH(int, readEnd);
        QFETCH(QString, number);
        QCOMPARE(cardNumber(data, readStart, readEnd), number);
    }
};

QTEST_GUILESS_MAIN(TestCardData)
#include "test_card_data.moc"
