#include "attendance/core/CardReader.h"

#include "attendance/core/SerialPorts.h"

#include <QHash>
#include <QSerialPort>
#include <QTimer>

namespace attendance {

namespace {

struct Line
{
    QSerialPort::DataBits dataBits;
    QSerialPort::StopBits stopBits;
    QSerialPort::Parity parity;
};

const QHash<QString, Line> &linesByReader()
{
    static const QHash<QString, Line> lines{
        {"KT2220", {QSerialPort::Data7, QSerialPort::TwoStop, QSerialPort::EvenParity}},
        {"MST1222", {QSerialPort::Data8, QSerialPort::OneStop, QSerialPort::NoParity}},
        {"JST1320", {QSerialPort::Data8, QSerialPort::TwoStop, QSerialPort::NoParity}},
        {"WMR-100", {QSerialPort::Data8, QSerialPort::OneStop, QSerialPort::NoParity}},
    };
    return lines;
}

} // namespace

CardReader::CardReader(QObject *parent)
    : QObject(parent), m_port(new QSerialPort(this)), m_frameGap(new QTimer(this))
{
    m_frameGap->setSingleShot(true);
    m_frameGap->setInterval(FrameGapMs);
    connect(m_frameGap, &QTimer::timeout, this, &CardReader::dropStaleFrame);
    connect(m_port, &QSerialPort::readyRead, this, &CardReader::readArrived);
    connect(m_port, &QSerialPort::errorOccurred, this, &CardReader::portFailed);
}

CardReader::~CardReader() = default;

bool CardReader::open(const QString &reader, const QString &port)
{
    const auto line = linesByReader().constFind(reader);
    if (line == linesByReader().constEnd())
        return true;
    const QString device = serialDevice(port);
    // Reopening would drop the part of a card already in SerialBuffer, so a port that already fits
    // is left alone.
    if (isOpen() && device == m_device && reader == m_reader)
        return true;
    close();
    // close() leaves m_problem standing, so the text of an earlier failure is removed here before
    // the new attempt.
    m_problem.clear();
    if (device.isEmpty())
        return true;
    m_port->setPortName(device);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(line->dataBits);
    m_port->setStopBits(line->stopBits);
    m_port->setParity(line->parity);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadOnly)) {
        m_problem =
            QString("카드 리더 %1 (%2)을(를) 열 수 없습니다: %3").arg(port, device, m_port->errorString());
        return false;
    }
    // Remembered only once the port is open. After a failed attempt the old values remain, but the
    // isOpen() test above keeps them from matching.
    m_portLabel = port;
    m_device = device;
    m_reader = reader;
    return true;
}

void CardReader::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_frameGap->stop();
    SerialBuffer.clear();
}

bool CardReader::isOpen() const
{
    return m_port->isOpen();
}

void CardReader::readArrived()
{
    // A byte is a character, so noise and bytes beyond ASCII never shift a
    // card's framing.
    for (const char byte : m_port->readAll()) {
        SerialBuffer += QChar::fromLatin1(byte);
        if (byte == '\r') {
            emit cardRead(std::exchange(SerialBuffer, QString()));
            if (!isOpen()) // the card's handling closed the reader
                return;
        } else if (SerialBuffer.size() > BufferLimit)
            SerialBuffer.remove(0, SerialBuffer.size() - BufferLimit);
    }
    if (SerialBuffer.isEmpty())
        m_frameGap->stop();
    else
        m_frameGap->start();
}

// What has waited the whole gap without the rest of a card was noise. Bytes
// the system holds for the port are read first: a desk busy for a moment must
// not cut a card that is still arriving.
void CardReader::dropStaleFrame()
{
    if (m_port->isOpen() && m_port->waitForReadyRead(0))
        return;
    SerialBuffer.clear();
}

// A port that fails to read (an unplugged reader reads as a hang-up) is
// closed: left open, it reports the failure again at once, for ever.
void CardReader::portFailed()
{
    const QSerialPort::SerialPortError error = m_port->error();
    // errorOccurred also fires when opening fails, which open() reports itself; only a resource or
    // read error on an open port goes further.
    if ((error != QSerialPort::ResourceError && error != QSerialPort::ReadError) || !m_port->isOpen())
        return;
    m_problem = QString("카드 리더 %1 (%2)의 연결이 끊어졌습니다: %3")
                    .arg(m_portLabel, m_device, m_port->errorString());
    // Closed before lost() goes out, so a slot that calls open() again starts from a closed port.
    // The message survives because close() does not clear it.
    close();
    emit lost(m_problem);
}

} // namespace attendance
