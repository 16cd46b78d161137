/*
 * Answers SNTP questions over UDP from a worker thread, either properly or with one chosen defect.
 * The constructor blocks until the thread has tried to bind its socket, so the port is settled
 * once the object exists. The destructor raises m_stop and joins the thread, which looks at the
 * flag at least every 20 ms while no question comes.
 */
#include "tests/support/SntpResponder.h"

#include <QNetworkDatagram>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <future>

namespace {

// NTP counts seconds from 1900, 2208988800 before the Unix epoch. The low 32 bits are a binary
// fraction: 500 ms becomes 0x80000000.
quint64 ntpStamp(qint64 msSinceEpoch)
{
    const quint64 seconds = quint64(msSinceEpoch / 1000 + 2208988800LL);
    return (seconds << 32) | ((quint64(msSinceEpoch % 1000) << 32) / 1000);
}

QByteArray reply(SntpResponder::Answer answer, const QByteArray &question, const QDateTime &serverTime)
{
    using Answer = SntpResponder::Answer;
    QByteArray packet(48, '\0');
    packet[0] = char(answer == Answer::Unsynchronised ? 0xE4 : 0x24); // version 4, mode 4 (server)
    packet[1] = char(answer == Answer::KissOfDeath ? 0 : 2);
    // A client matches an answer to its question by finding its own transmit time (bytes 40 to 47)
    // in the originate field (bytes 24 to 31).
    if (question.size() >= 48)
        packet.replace(24, 8, question.mid(40, 8));
    if (answer == Answer::OtherQuestion)
        packet[31] = char(packet[31] ^ 1);
    const quint64 now = ntpStamp(serverTime.toMSecsSinceEpoch());
    qToBigEndian(now, packet.data() + 32);
    qToBigEndian(now, packet.data() + 40);
    return answer == Answer::Short ? packet.left(20) : packet;
}

} // namespace

SntpResponder::SntpResponder(Answer answer, const QDateTime &serverTime)
{
    std::promise<quint16> bound;
    std::future<quint16> port = bound.get_future();
    m_thread.reset(QThread::create([this, answer, serverTime, &bound] {
        QUdpSocket socket;
        // A failed bind is reported as port 0, so the constructor never waits in vain.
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

SntpResponder::~SntpResponder()
{
    m_stop = true;
    m_thread->wait();
}

QString SntpResponder::address() const
{
    return QString("127.0.0.1:%1").arg(m_port);
}
