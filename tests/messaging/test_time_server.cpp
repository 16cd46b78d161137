/*
 * Checks the offset that timeServerOffset finds between the application's clock and a time server,
 * with Clock fixed at a known moment and a local SntpResponder told which moment to report, so
 * that the expected difference is known beforehand. Where no usable answer comes, the result has
 * to be nullopt, and within a bounded time.
 */
#include "messaging/core/TimeServer.h"

#include "app/core/Clock.h"
#include "tests/support/SntpResponder.h"

#include <QElapsedTimer>
#include <QTest>
#include <QUdpSocket>

#include <memory>

using namespace app;
using namespace messaging;

namespace {

quint16 unusedPort()
{
    // Port 0 lets the system pick a free port. The socket closes on return, so nothing is left
    // listening there.
    QUdpSocket socket;
    socket.bind(QHostAddress::LocalHost, 0);
    return socket.localPort();
}

constexpr int Timeout = 300;

} // namespace

class TestTimeServer : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each data row, so a fixed time doesn't carry over into the next one.
    void cleanup() { Clock::clearFixed(); }
    void offset_data();
    void offset();
    void nothingWithoutAnAnswer_data();
    void nothingWithoutAnAnswer();
};

void TestTimeServer::offset_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<qint64>("offset");

    const QDateTime morning(QDate(2024, 3, 1), QTime(9, 0));
    QTest::newRow("ahead") << morning << qint64(12'345);
    QTest::newRow("behind") << morning << qint64(-3'600'500);
    QTest::newRow("same") << morning << qint64(0);
    // The protocol's seconds wrap in February 2036.
    QTest::newRow("after 2036") << QDateTime(QDate(2040, 1, 1), QTime(0, 0)) << qint64(1'500);
}

void TestTimeServer::offset()
{
    QFETCH(QDateTime, now);
    QFETCH(qint64, offset);

    Clock::setFixed(now);
    // A positive offset puts the server ahead: 12,345 ms makes it report 9:00:12.345.
    SntpResponder server(SntpResponder::Answer::Offset, now.addMSecs(offset));
    const std::optional<qint64> found = timeServerOffset(server.address(), Timeout);
    QVERIFY(found.has_value());
    QVERIFY2(qAbs(*found - offset) <= 2, qPrintable(QString::number(*found)));
}

void TestTimeServer::nothingWithoutAnAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("server");

    // The kind of answer travels as an int so that -1 can mean no responder. With a responder, its
    // address replaces the server column.
    QTest::newRow("silence") << int(SntpResponder::Answer::Silence) << "";
    QTest::newRow("short reply") << int(SntpResponder::Answer::Short) << "";
    QTest::newRow("kiss of death") << int(SntpResponder::Answer::KissOfDeath) << "";
    QTest::newRow("unsynchronised") << int(SntpResponder::Answer::Unsynchronised) << "";
    QTest::newRow("answer to another question") << int(SntpResponder::Answer::OtherQuestion) << "";
    QTest::newRow("no server") << -1 << "127.0.0.1:" + QString::number(unusedPort());
    // Names ending in .invalid are reserved and never resolve.
    QTest::newRow("unknown host") << -1 << "no-such-host.invalid";
    QTest::newRow("no setting") << -1 << "";
    QTest::newRow("port out of range") << -1 << "127.0.0.1:70000";
}

void TestTimeServer::nothingWithoutAnAnswer()
{
    QFETCH(int, answer);
    QFETCH(QString, server);

    const QDateTime now(QDate(2024, 3, 1), QTime(9, 0));
    Clock::setFixed(now);
    std::unique_ptr<SntpResponder> responder;
    if (answer >= 0) {
        // Set 60 seconds ahead, so a reply accepted by mistake would give about 60,000 ms instead
        // of nothing.
        responder = std::make_unique<SntpResponder>(SntpResponder::Answer(answer), now.addSecs(60));
        server = responder->address();
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(timeServerOffset(server, Timeout), std::nullopt);
    // Real time, which the fixed Clock doesn't affect: the call has to return in under 800 ms.
    QVERIFY2(elapsed.elapsed() < Timeout + 500, qPrintable(QString::number(elapsed.elapsed())));
}

QTEST_GUILESS_MAIN(TestTimeServer)
#include "test_time_server.moc"
