/*
 * Measures the offset of a time server's clock with one SNTP request and a blocking wait. The
 * server text is split into host and port, a host name is looked up first, and the request then
 * goes out over UDP. Success, failure and timeout all end in finish(), which stores the outcome
 * and ends the wait. Times are milliseconds since 1970 outside the packet and 64-bit NTP stamps
 * inside it, with whole seconds in the upper half and the fraction in the lower.
 */
#include "messaging/core/TimeServer.h"

#include "app/core/Clock.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

#include <algorithm>

using namespace app;

namespace messaging {

namespace {

constexpr quint16 NtpPort = 123;
constexpr int PacketSize = 48;
constexpr int OriginateAt = 24;
constexpr int ReceiveAt = 32;
constexpr int TransmitAt = 40;
constexpr char ClientVersion4 = 0x23; // leap indicator 0, version 4, mode 3 (client)
constexpr int ServerMode = 4;
constexpr int Unsynchronised = 3; // leap indicator: the server's clock is not set
constexpr int MaxStratum = 15;
constexpr qint64 SecondsFrom1900To1970 = 2208988800LL;

quint64 toNtp(qint64 msSinceEpoch)
{
    const quint64 seconds = quint64(msSinceEpoch / 1000 + SecondsFrom1900To1970);
    // 500 ms becomes 0x80000000, half of the 32-bit range. The division rounds down, which
    // fromNtp() makes up for.
    const quint64 fraction = (quint64(msSinceEpoch % 1000) << 32) / 1000;
    return (seconds << 32) | fraction;
}

qint64 fromNtp(quint64 stamp)
{
    quint64 seconds = stamp >> 32;
    // Seconds without their top bit count from 2036, when the 32 bits wrap.
    if (!(seconds & 0x80000000ULL))
        seconds += 1ULL << 32;
    const quint64 fraction = stamp & 0xFFFFFFFFULL;
    // Adding half a unit rounds to the nearest millisecond: 1 ms is stored as 4294967, which would
    // come back as 0 if simply cut off.
    return (qint64(seconds) - SecondsFrom1900To1970) * 1000 + qint64((fraction * 1000 + (1ULL << 31)) >> 32);
}

// Reads eight bytes in network byte order without a bounds check, so the packet's size must have
// been tested first.
quint64 stampAt(const QByteArray &packet, int at)
{
    return qFromBigEndian<quint64>(packet.constData() + at);
}

struct ServerAddress
{
    QString host;
    quint16 port = NtpPort;
};

std::optional<ServerAddress> serverAddress(const QString &server)
{
    ServerAddress address{server.trimmed()};
    // A host with more than one colon is an IPv6 address without a port.
    if (address.host.count(':') == 1) {
        // "host:" and "host:0" both yield nothing rather than the default port.
        bool ok = false;
        const uint port = address.host.section(':', 1).trimmed().toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return std::nullopt;
        address.port = quint16(port);
        address.host = address.host.section(':', 0, 0).trimmed();
    }
    if (address.host.isEmpty())
        return std::nullopt;
    return address;
}

// One question to one server, answered or given up within the time allowed.
class SntpExchange
{
public:
    SntpExchange(quint16 port, int timeoutMs) : m_port(port)
    {
        // The deadline starts with the object, so name lookup and reply share one allowance. The
        // loop serves as context for the connections and the lookup, so a lookup that ends after
        // the exchange is gone calls nothing.
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, &m_loop, [this] { finish(std::nullopt); });
        QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_loop, [this] { readReplies(); });
        m_deadline.start(timeoutMs);
    }

    void ask(const QHostAddress &server)
    {
        m_server = server;
        const bool v6 = server.protocol() == QAbstractSocket::IPv6Protocol;
        // Port 0 lets the system pick a free local port; the socket must be of the server's
        // address family to reach it.
        if (!m_socket.bind(v6 ? QHostAddress::AnyIPv6 : QHostAddress::AnyIPv4, 0))
            return finish(std::nullopt);
        QByteArray request(PacketSize, '\0');
        request[0] = ClientVersion4;
        // This stamp does two jobs: the server copies it into the originate field, which
        // identifies the reply, and it is the departure time in the offset calculation.
        m_sentAt = toNtp(Clock::now().toMSecsSinceEpoch());
        qToBigEndian(m_sentAt, request.data() + TransmitAt);
        if (m_socket.writeDatagram(request, m_server, m_port) != PacketSize)
            finish(std::nullopt);
    }

    void lookUp(const QString &host)
    {
        QHostInfo::lookupHost(host, &m_loop, [this](const QHostInfo &info) {
            const QList<QHostAddress> found = info.addresses();
            if (info.error() != QHostInfo::NoError || found.isEmpty())
                return finish(std::nullopt);
            // An IPv4 address is preferred; without one the first address found is used.
            const auto v4 = std::find_if(found.begin(), found.end(), [](const QHostAddress &a) {
                return a.protocol() == QAbstractSocket::IPv4Protocol;
            });
            ask(v4 != found.end() ? *v4 : found.first());
        });
    }

    std::optional<qint64> wait()
    {
        // ask() can fail before the loop runs, when quit() has no effect and the deadline is
        // already stopped. Entering the loop then would leave nothing to end it. User input is
        // held back during the wait, but other events are still handled.
        if (!m_done)
            m_loop.exec(QEventLoop::ExcludeUserInputEvents);
        return m_offset;
    }

private:
    void finish(std::optional<qint64> offset)
    {
        m_offset = offset;
        m_done = true;
        m_deadline.stop();
        m_loop.quit();
    }

    void readReplies()
    {
        while (!m_done && m_socket.hasPendingDatagrams()) {
            const QNetworkDatagram reply = m_socket.receiveDatagram();
            // Taken before the packet is examined, so that checking it does not count as travel
            // time.
            const qint64 receivedAt = Clock::now().toMSecsSinceEpoch();
            const QByteArray packet = reply.data();
            // Only the answer to this question counts; anything else is ignored.
            if (reply.senderAddress() != m_server || reply.senderPort() != m_port ||
                packet.size() < PacketSize || stampAt(packet, OriginateAt) != m_sentAt)
                continue;
            // A matching reply ends the exchange even if it is unusable; the result is then empty.
            finish(offsetFrom(packet, receivedAt));
        }
    }

    // Nothing from a server that is not synchronised, says "kiss of death"
    // (stratum 0), or answers in another mode.
    std::optional<qint64> offsetFrom(const QByteArray &packet, qint64 receivedAt) const
    {
        // The first byte packs three fields: 0x24 is leap 0, version 4, mode 4.
        const auto first = quint8(packet[0]);
        const int leap = first >> 6;
        const int version = (first >> 3) & 7;
        const int mode = first & 7;
        const int stratum = quint8(packet[1]);
        const quint64 received = stampAt(packet, ReceiveAt);
        const quint64 transmitted = stampAt(packet, TransmitAt);
        if (leap == Unsynchronised || version == 0 || mode != ServerMode || stratum == 0 ||
            stratum > MaxStratum || received == 0 || transmitted == 0)
            return std::nullopt;
        const qint64 t1 = fromNtp(m_sentAt);
        const qint64 t2 = fromNtp(received);
        const qint64 t3 = fromNtp(transmitted);
        // Averaging both directions cancels equal travel times. Sent at 1000, received by the
        // server at 1300, answered at 1310 and back at 1030, the offset is (300 + 280) / 2 = 290
        // ms.
        return ((t2 - t1) + (t3 - receivedAt)) / 2;
    }

    quint16 m_port = NtpPort;
    QEventLoop m_loop;
    QTimer m_deadline;
    QUdpSocket m_socket;
    QHostAddress m_server;
    quint64 m_sentAt = 0;
    bool m_done = false;
    std::optional<qint64> m_offset;
};

} // namespace

std::optional<qint64> timeServerOffset(const QString &server, int timeoutMs)
{
    const std::optional<ServerAddress> address = serverAddress(server);
    if (!address)
        return std::nullopt;
    SntpExchange exchange(address->port, timeoutMs);
    // A numeric address needs no lookup.
    if (const QHostAddress literal(address->host); !literal.isNull())
        exchange.ask(literal);
    else
        exchange.lookUp(address->host);
    return exchange.wait();
}

} // namespace messaging
