#include "messaging/core/TimeServer.h"

#include "app/core/Clock.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <atomic>
#include <future>
#include <memory>

using namespace app;
using namespace messaging;

namespace {

enum class Answer
{
    Offset,         // the fixed moment plus the offset
    Silence,        // reads the question, answers nothing
    Short,          // 20 bytes
    KissOfDeath,    // stratum 0
    Unsynchronised, // leap indicator 3
    OtherQuestion   // answers with an originate time that was never asked
};

quint64 ntpStamp(qint64 msSinceEpoch)
{
    const quint64 seconds = quint64(msSinceEpoch / 1000 + 2208988800LL);
    return (seconds << 32) | ((quint64(msSinceEpoch % 1000) << 32) / 1000);
}

// A time server on 127.0.0.1 in a thread of its own, whose clock shows
// serverTime whenever it is asked.
class SntpResponder
{
public:
    SntpResponder(Answer answer, const QDateTime &serverTime)
    {
        std::promise<quint16> bound;
        std::future<quint16> port = bound.get_future();
        m_thread.reset(QThread::create([this, answer, serverTime, &bound] {
            QUdpSocket socket;
            bound.set_value(socket.bind(QHostAddress::LocalHost, 0) ? socket.localPort() : 0);
            while (!m_stop) {
                if (!socket.waitForReadyRead(20))
                    continue;
                while (socket.hasPendingDatagrams()) {
                    const QNetworkDatagram question = socket.receiveDatagram();
                    if (answer != Answer::Silence)
                        socket.writeDatagram(question.makeReply(reply(answer, question.data(), serverTime)));
                }
            }
        }));
        m_thread->start();
        m_port = port.get();
    }

    ~SntpResponder()
    {
        m_stop = true;
        m_thread->wait();
    }

    quint16 port() const { return m_port; }

private:
    static QByteArray reply(Answer answer, const QByteArray &question, const QDateTime &serverTime)
    {
        QByteArray packet(48, '\0');
        packet[0] = char(answer == Answer::Unsynchronised ? 0xE4 : 0x24); // version 4, mode 4 (server)
        packet[1] = char(answer == Answer::KissOfDeath ? 0 : 2);
        if (question.size() >= 48)
            packet.replace(24, 8, question.mid(40, 8));
        if (answer == Answer::OtherQuestion)
            packet[31] = char(packet[31] ^ 1);
        const quint64 now = ntpStamp(serverTime.toMSecsSinceEpoch());
        qToBigEndian(now, packet.data() + 32);
        qToBigEndian(now, packet.data() + 40);
        return answer == Answer::Short ? packet.left(20) : packet;
    }

    std::atomic_bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};

quint16 unusedPort()
{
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
    SntpResponder server(Answer::Offset, now.addMSecs(offset));
    const std::optional<qint64> found =
        timeServerOffset("127.0.0.1:" + QString::number(server.port()), Timeout);
    QVERIFY(found.has_value());
    QVERIFY2(qAbs(*found - offset) <= 2, qPrintable(QString::number(*found)));
}

void TestTimeServer::nothingWithoutAnAnswer_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("server");

    QTest::newRow("silence") << int(Answer::Silence) << "";
    QTest::newRow("short reply") << int(Answer::Short) << "";
    QTest::newRow("kiss of death") << int(Answer::KissOfDeath) << "";
    QTest::newRow("unsynchronised") << int(Answer::Unsynchronised) << "";
    QTest::newRow("answer to another question") << int(Answer::OtherQuestion) << "";
    QTest::newRow("no server") << -1 << "127.0.0.1:" + QString::number(unusedPort());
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
        responder = std::make_unique<SntpResponder>(Answer(answer), now.addSecs(60));
        server = "127.0.0.1:" + QString::number(responder->port());
    }

    QElapsedTimer elapsed;
    elapsed.start();
    QCOMPARE(timeServerOffset(server, Timeout), std::nullopt);
    QVERIFY2(elapsed.elapsed() < Timeout + 500, qPrintable(QString::number(elapsed.elapsed())));
}

QTEST_GUILESS_MAIN(TestTimeServer)
#include "test_time_server.moc"
