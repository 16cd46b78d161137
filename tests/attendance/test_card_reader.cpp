/*
 * Tests the card reader against a pseudo-terminal pair instead of real hardware. mapPort() writes
 * the device of the reader's end into the ini file under a COM name, CardReader opens that name,
 * and the test sends bytes from the other end and watches the signals. Bytes gather in a buffer
 * until a carriage return completes a card. Further tests check the port-to-device mapping, the
 * line settings for each model, and how a failed open or a lost device is reported.
 */
#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "attendance/core/CardReader.h"
#include "attendance/core/SerialPorts.h"
#include "tests/support/SerialPair.h"
#include "tests/support/TestAppDir.h"

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace app;
using namespace attendance;

namespace {

void mapPort(const QString &port, const QString &device)
{
    // The settings path must already lead to the test's own folder, so the tests create their
    // TestAppDir before they call this.
    IniFile ini(AppFolders::settingsPath());
    ini.writeString("SerialPorts", port, device);
    QVERIFY(ini.save());
}

// The line the terminal driver really runs, read on a second descriptor.
termios lineOf(const QString &device)
{
    // Stays zeroed when the device does not open, so a speed check on it fails instead of reading
    // random values.
    termios line{};
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process, and
    // O_NONBLOCK keeps open() from waiting for a carrier signal.
    const int fd = ::open(QFile::encodeName(device).constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        tcgetattr(fd, &line);
        ::close(fd);
    }
    return line;
}

} // namespace

class TestCardReader : public QObject
{
    Q_OBJECT
private slots:
    void portsMapToDevices_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("device");
        QTest::newRow("COM1 by default") << "COM1"
                                         << "/dev/ttyS0";
        QTest::newRow("COM8 by default") << "COM8"
                                         << "/dev/ttyS7";
        QTest::newRow("COM3 set in the ini") << "COM3"
                                             << "/dev/ttyUSB0";
        QTest::newRow("NONE") << "NONE"
                              << "";
        QTest::newRow("beyond COM8") << "COM9"
                                     << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void portsMapToDevices()
    {
        QFETCH(QString, port);
        QFETCH(QString, device);
        TestAppDir dir;
        // COM3 has spaces around its value, which must be trimmed. COM9 has an entry too but still
        // maps to nothing, because names past COM8 are not accepted even when the ini lists them.
        // Without an entry, COMn becomes ttyS(n-1).
        dir.writeFile("Kinetrum.ini", "[SerialPorts]\nCOM3= /dev/ttyUSB0 \nCOM9=/dev/ttyS8\n");
        QCOMPARE(serialDevice(port), device);
    }

    // Each serial model at 9600 baud with its stop bits (a pseudo-terminal
    // always runs 8 data bits without parity, so those two are not seen here);
    // other kinds leave the port alone.
    void opensWithTheModelsLine_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("twoStopBits");
        QTest::newRow("KT2220") << "KT2220" << true << true;
        QTest::newRow("MST1222") << "MST1222" << true << false;
        QTest::newRow("JST1320") << "JST1320" << true << true;
        QTest::newRow("WMR-100") << "WMR-100" << true << false;
        QTest::newRow("KBWedge") << "KBWedge" << false << false;
        QTest::newRow("NONE") << "NONE" << false << false;
        QTest::newRow("unknown kind") << "XR-9" << false << false;
    }
    void opensWithTheModelsLine()
    {
        QFETCH(QString, reader);
        QFETCH(bool, opens);
        QFETCH(bool, twoStopBits);
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        CardReader cardReader;
        // Returns true for kinds that use no serial port as well; only isOpen() tells whether a
        // port is in use. An empty problem() confirms that leaving the port alone is not a
        // failure.
        QVERIFY(cardReader.open(reader, "COM1"));
        QCOMPARE(cardReader.isOpen(), opens);
        QVERIFY(cardReader.problem().isEmpty());
        if (!opens)
            return;
        const termios line = lineOf(pair.readerEnd());
        QCOMPARE(int(cfgetispeed(&line)), int(B9600));
        QCOMPARE(bool(line.c_cflag & CSTOPB), twoStopBits);
    }

    void handsOnEachCardAtItsCarriageReturn()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM2", pair.readerEnd());
        CardReader cardReader;
        QSignalSpy cards(&cardReader, &CardReader::cardRead);
        QVERIFY(cardReader.open("MST1222", "COM2"));

        QVERIFY(pair.send("000"));
        // Waits until the first part has arrived, so that the second open() really meets a
        // half-gathered card.
        QTRY_COMPARE(cardReader.serialBuffer(), "000");
        // Opening again on every activation keeps the port and what it gathered.
        QVERIFY(cardReader.open("MST1222", "COM2"));
        // The length is given because the data contains a zero byte, which would otherwise end it
        // early. The 16 bytes hold four carriage returns: the first completes the waiting "000" to
        // "00012\r", and the last one forms a card of its own.
        QVERIFY(pair.send(QByteArray("12\rABC00077\r\0\xff\r\r", 16)));
        QTRY_COMPARE(cards.count(), 4);
        QCOMPARE(cards.at(0).at(0).toString(), "00012\r");
        QCOMPARE(cards.at(1).at(0).toString(), "ABC00077\r");
        // Bytes pass through one to one: 0 and 0xff arrive as the characters with those codes.
        QCOMPARE(cards.at(2).at(0).toString(), QString(QChar(0)) + QChar(0xff) + '\r');
        QCOMPARE(cards.at(3).at(0).toString(), "\r");
        QVERIFY(cardReader.serialBuffer().isEmpty());

        // Another line for another kind: the port is opened again with it.
        QVERIFY(cardReader.open("JST1320", "COM2"));
        QVERIFY(lineOf(pair.readerEnd()).c_cflag & CSTOPB);
        // The port name NONE closes the port and still counts as success.
        QVERIFY(cardReader.open("MST1222", "NONE"));
        QVERIFY(!cardReader.isOpen());
    }

    // A reader that never sends a carriage return does not fill the memory.
    void burstWithoutCarriageReturnStaysBounded()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        CardReader cardReader;
        QSignalSpy cards(&cardReader, &CardReader::cardRead);
        QVERIFY(cardReader.open("WMR-100", "COM1"));
        QVERIFY(pair.send(QByteArray(20000, 'x') + "TAIL"));
        // The end of the burst has to arrive first; the size check would say little while bytes
        // are still on their way.
        QTRY_VERIFY(cardReader.serialBuffer().endsWith("TAIL"));
        QCOMPARE(cardReader.serialBuffer().size(), CardReader::BufferLimit);
        QVERIFY(pair.send("\r"));
        QTRY_COMPARE(cards.count(), 1);
        // The oldest bytes are dropped and the newest kept. The limit applies to what waits in the
        // buffer: the card handed on is one character longer because of its carriage return.
        QCOMPARE(cards.at(0).at(0).toString(), QString(CardReader::BufferLimit - 4, 'x') + "TAIL\r");
    }

    void portThatCannotBeOpenedSaysWhy()
    {
        TestAppDir dir;
        const QString missing = dir.file("no-such-tty");
        mapPort("COM4", missing);
        CardReader cardReader;
        QVERIFY(!cardReader.open("JST1320", "COM4"));
        QVERIFY(!cardReader.isOpen());
        // The message must name both the port the user chose and the device behind it.
        QVERIFY2(cardReader.problem().contains("COM4") && cardReader.problem().contains(missing),
                 qPrintable(cardReader.problem()));
    }

    void unpluggedReaderIsClosedAndReported()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        CardReader cardReader;
        QSignalSpy lost(&cardReader, &CardReader::lost);
        QVERIFY(cardReader.open("MST1222", "COM1"));
        pair.unplug();
        // Spins the event loop until the signal arrives or the wait times out; the loss is noticed
        // without another call to the reader.
        QVERIFY(lost.wait());
        QVERIFY(!cardReader.isOpen());
        QVERIFY2(lost.at(0).at(0).toString().contains("COM1"), qPrintable(lost.at(0).at(0).toString()));
        // The text stays available from problem() after the signal, for code that asks later.
        QCOMPARE(cardReader.problem(), lost.at(0).at(0).toString());
    }
};

QTEST_GUILESS_MAIN(TestCardReader)
#include "test_card_reader.moc"
