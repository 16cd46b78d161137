/*
 * Runs socat to join two pseudo-terminals, so that bytes written to the card end come out at the
 * reader end. start must succeed before send is used; unplug closes the card end and stops socat.
 */
#include "tests/support/SerialPair.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

SerialPair::SerialPair() = default;

SerialPair::~SerialPair()
{
    unplug();
}

bool SerialPair::start()
{
    const QString cardEnd = m_dir.filePath("card");
    m_socat.start("socat",
                  {"-d", "-d", "pty,raw,echo=0,link=" + readerEnd(), "pty,raw,echo=0,link=" + cardEnd});
    if (!m_socat.waitForStarted()) {
        qWarning("socat did not start: %s", qPrintable(m_socat.errorString()));
        return false;
    }
    const QDeadlineTimer deadline(10000);
    // The links appear some time after socat starts; the wait ends early if socat exits.
    while (!(QFileInfo::exists(readerEnd()) && QFileInfo::exists(cardEnd)) && !deadline.hasExpired() &&
           m_socat.state() == QProcess::Running)
        QTest::qWait(10);
    // O_NONBLOCK makes a full buffer return EAGAIN, so send can wait in the event loop instead of
    // blocking the thread.
    m_cardEnd = ::open(QFile::encodeName(cardEnd).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (m_cardEnd < 0) {
        qWarning("no pseudo-terminal pair: %s", qPrintable(m_socat.readAllStandardError()));
        return false;
    }
    return true;
}

bool SerialPair::send(const QByteArray &bytes)
{
    const QDeadlineTimer deadline(30000);
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t written = ::write(m_cardEnd, bytes.constData() + sent, size_t(bytes.size() - sent));
        // One write may take only part of the bytes; the loop goes on from there.
        if (written > 0)
            sent += written;
        else if ((written < 0 && errno != EAGAIN) || deadline.hasExpired())
            return false;
        else
            QTest::qWait(1);
    }
    return true;
}

void SerialPair::unplug()
{
    if (m_cardEnd >= 0)
        ::close(std::exchange(m_cardEnd, -1));
    if (m_socat.state() == QProcess::NotRunning)
        return;
    m_socat.terminate();
    if (!m_socat.waitForFinished(5000)) {
        // Reached when socat has not ended within 5 seconds of the polite request.
        m_socat.kill();
        m_socat.waitForFinished();
    }
}
