#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Two connected pseudo-terminals made by socat, as a card reader's cable:
// the application opens one end, the test writes what a reader sends into
// the other.
class SerialPair
{
public:
    SerialPair();
    ~SerialPair();
    SerialPair(const SerialPair &) = delete;
    SerialPair &operator=(const SerialPair &) = delete;

    // False (with a warning) when socat did not make both ends.
    bool start();
    // The end the application opens.
    QString readerEnd() const { return m_dir.filePath("reader"); }
    // Sends bytes as the reader would; while the line is full, the
    // application (on this thread) gets to read.
    bool send(const QByteArray &bytes);
    // Pulls the cable: both ends go away.
    void unplug();

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_cardEnd = -1;
};
