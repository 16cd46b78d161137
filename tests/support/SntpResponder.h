#pragma once

#include <QDateTime>

#include <atomic>
#include <memory>

class QThread;

// A time server on 127.0.0.1 in a thread of its own (the client under test
// waits for the answer on the caller's thread), whose clock shows serverTime
// whenever it is asked, or which answers in one of the ways a real one fails.
class SntpResponder
{
public:
    enum class Answer
    {
        Offset,         // serverTime
        Silence,        // reads the question, answers nothing
        Short,          // 20 bytes
        KissOfDeath,    // stratum 0
        Unsynchronised, // leap indicator 3
        OtherQuestion   // answers with an originate time that was never asked
    };

    SntpResponder(Answer answer, const QDateTime &serverTime);
    ~SntpResponder();

    quint16 port() const { return m_port; }
    // "127.0.0.1:port", as the time-server setting names it.
    QString address() const;

private:
    std::atomic_bool m_stop = false;
    std::unique_ptr<QThread> m_thread;
    quint16 m_port = 0;
};
