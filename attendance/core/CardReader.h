#pragma once

#include <QObject>
#include <QString>

class QSerialPort;
class QTimer;

namespace attendance {

// A serial card reader: its port opened with the line of its model at 9600
// baud, the characters it sends gathered, and each card's data handed on at
// the carriage return that ends it.
class CardReader : public QObject
{
    Q_OBJECT
public:
    explicit CardReader(QObject *parent = nullptr);
    ~CardReader() override;

    // More characters than this without a carriage return are no card (a
    // reader sends far fewer): only the newest are kept.
    static constexpr int BufferLimit = 256;
    // A reader sends a card in one go: characters that no more follow for
    // this long were line noise, not the front of a card.
    static constexpr int FrameGapMs = 100;

    // Opens the stored port ("COM1" … "COM8", see serialDevice) for a serial
    // reader kind ("KT2220", "MST1222", "JST1320", "WMR-100") and closes it for
    // any other port; an open port on the same device and line stays as it is.
    // Another kind ("KBWedge", "NONE") leaves the port untouched. False when
    // the port cannot be opened; problem() says why.
    bool open(const QString &reader, const QString &port);
    void close();
    bool isOpen() const;
    // Why the port could not be opened or was lost, naming the port and its
    // device; empty while all is well.
    QString problem() const { return m_problem; }
    // What has arrived since the last carriage return.
    QString serialBuffer() const { return SerialBuffer; }

signals:
    // One card's data, ending with its carriage return.
    void cardRead(const QString &data);
    // The open port failed (the reader was unplugged); it is closed now.
    void lost(const QString &problem);

private:
    void readArrived();
    void dropStaleFrame();
    void portFailed();

    QSerialPort *m_port = nullptr;
    QString m_portLabel; // the stored port, "COM1"
    QString m_device;    // where it is open
    QString m_reader;    // the kind whose line it is open with
    QString m_problem;
    QString SerialBuffer;
    QTimer *m_frameGap = nullptr;
};

} // namespace attendance
