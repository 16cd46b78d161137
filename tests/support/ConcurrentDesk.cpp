/*
 * Plays a second desk on a thread and a database connection of its own, so that a test can meet
 * real locks. start() launches work() and blocks until the statements have run; work() then holds
 * the transaction open until somebody waits for it, commits, and reports through a second promise
 * that finish() reads. An object serves for one start() and one finish(), in that order, since the
 * future of a promise can be taken only once.
 */
#include "tests/support/ConcurrentDesk.h"

#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

using namespace app;

namespace {
const QString Name = QStringLiteral("concurrent-desk");

bool run(QSqlQuery &q, const QString &sql)
{
    if (q.exec(sql))
        return true;
    qWarning() << "other desk:" << sql << q.lastError().text();
    return false;
}

// Until another session waits for a lock this one holds, or for a few seconds when none comes.
void awaitWaiter(const QSqlDatabase &db, QSqlQuery &q)
{
    if (SqlDialect::backendOf(db) == Backend::Sqlite) {
        // A writer waiting for SQLite's lock cannot be seen; a moment lets it get there.
        QThread::msleep(200);
        return;
    }
    for (int poll = 0; poll < 300; ++poll) {
        // Counts ungranted lock requests that this very session blocks, so waits between other
        // sessions do not end the loop. 300 polls with 10 ms pauses give about three seconds.
        if (q.exec("SELECT count(*) FROM pg_locks WHERE NOT granted AND pg_backend_pid() = ANY "
                   "(pg_blocking_pids(pid))") &&
            q.next() && q.value(0).toInt() > 0)
            return;
        QThread::msleep(10);
    }
    qWarning() << "other desk: nobody waited for it";
}
} // namespace

ConcurrentDesk::ConcurrentDesk(QStringList statements) : m_statements(std::move(statements)) {}

ConcurrentDesk::~ConcurrentDesk()
{
    // Needed when a test stops before finish(): destroying a thread that is still joinable would
    // terminate the program.
    if (m_thread.joinable())
        m_thread.join();
}

bool ConcurrentDesk::start()
{
    std::promise<bool> started;
    std::future<bool> ran = started.get_future();
    // Taken before the thread starts, so finish() has its future however early work() reports.
    m_committed = m_commit.get_future();
    m_thread = std::thread(&ConcurrentDesk::work, this, std::move(started));
    return ran.get();
}

bool ConcurrentDesk::finish()
{
    const bool committed = m_committed.get();
    m_thread.join();
    return committed;
}

void ConcurrentDesk::work(std::promise<bool> started)
{
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    QString error;
    if (!SqlConnection::open(Name, alias, &error)) {
        qWarning() << "other desk:" << error;
        // Both promises are answered on this path too, otherwise start() or finish() would wait
        // for a value that never comes.
        started.set_value(false);
        m_commit.set_value(false);
        return;
    }
    bool committed = false;
    {
        // The connection is opened, used and closed on this thread, as Qt requires. The inner
        // block destroys `db` and `q` before close(), because Qt warns when a connection is
        // removed while still in use.
        QSqlDatabase db = QSqlDatabase::database(Name, false);
        QSqlQuery q(db);
        bool ran = run(q, SqlDialect::beginSql(db));
        // After the first failure the remaining statements are skipped and the transaction is
        // rolled back.
        for (const QString &statement : m_statements)
            ran = ran && run(q, statement);
        started.set_value(ran);
        if (ran) {
            awaitWaiter(db, q);
            committed = run(q, "COMMIT");
        } else {
            q.exec("ROLLBACK");
        }
    }
    SqlConnection::close(Name);
    m_commit.set_value(committed);
}
