#pragma once

#include <QString>
#include <QStringList>

#include <future>
#include <thread>

// Another desk working at the same moment as the test's own: on a connection
// and a thread of its own it runs `statements` in one transaction and keeps it
// open until the test's desk waits for it, then commits. On a server it commits
// once the test's desk waits on a lock it holds (or after a few seconds when
// none does); on SQLite, whose writers take turns, after a moment.
//
//     ConcurrentDesk other({"UPDATE Gomast SET ... WHERE Gono = '00001'"});
//     QVERIFY(other.start());
//     ... the test's own action, which must wait for the other desk ...
//     QVERIFY(other.finish());
class ConcurrentDesk
{
public:
    explicit ConcurrentDesk(QStringList statements);
    ~ConcurrentDesk();
    ConcurrentDesk(const ConcurrentDesk &) = delete;
    ConcurrentDesk &operator=(const ConcurrentDesk &) = delete;

    // Returns once the statements ran, the transaction still open; false with a warning when one failed.
    bool start();
    // Waits for the commit; false with a warning when it failed.
    bool finish();

private:
    void work(std::promise<bool> started);

    QStringList m_statements;
    std::thread m_thread;
    std::future<bool> m_committed;
    std::promise<bool> m_commit;
};
