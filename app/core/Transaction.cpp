/*
 * Lets nested scopes share one database transaction per connection name. A static hash counts the
 * open scopes of each connection; only the outermost sends BEGIN, COMMIT or ROLLBACK, while an
 * inner one just counts and can doom the whole.
 */
#include "app/core/Transaction.h"

#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace app {

namespace {
struct Depth
{
    int open = 0;
    bool doomed = false;
};
QHash<QString, Depth> &depths()
{
    static QHash<QString, Depth> d;
    return d;
}

QSqlError exec(const QString &connectionName, const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    q.exec(sql);
    return q.lastError();
}
} // namespace

Transaction::Transaction(const QString &connectionName) : m_connection(connectionName)
{
    Depth &depth = depths()[connectionName];
    if (depth.open == 0) {
        // Not the driver's transaction(): on SQLite that one is deferred and takes the lock at the first
        // write.
        const QSqlError error =
            exec(connectionName, SqlDialect::beginSql(QSqlDatabase::database(connectionName, false)));
        // The scope stays uncounted and inactive, so commit() and the destructor do nothing.
        if (error.isValid()) {
            m_error = statementError(error);
            return;
        }
        m_outer = true;
        depth.doomed = false;
    }
    ++depth.open;
    m_active = true;
}

Transaction::~Transaction()
{
    if (!m_active)
        return;
    Depth &depth = depths()[m_connection];
    --depth.open;
    if (!m_outer) {
        // An inner scope cannot undo its part alone, so it marks the whole: open goes from 2 to 1,
        // and the outer commit() then rolls back and returns false.
        depth.doomed = true;
        return;
    }
    exec(m_connection, "ROLLBACK");
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    // Cleared first so that the destructor does not count this scope down again.
    m_active = false;
    Depth &depth = depths()[m_connection];
    --depth.open;
    if (!m_outer)
        return true;
    if (depth.doomed) {
        exec(m_connection, "ROLLBACK");
        m_error = QStringLiteral("작업 중 오류가 있어 저장하지 않았습니다.");
        return false;
    }
    const QSqlError error = exec(m_connection, "COMMIT");
    if (error.isValid()) {
        m_error = statementError(error);
        // A refused COMMIT can leave the transaction open, as on SQLite when the file is busy.
        exec(m_connection, "ROLLBACK");
        return false;
    }
    return true;
}

bool inTransaction(const QString &connectionName, QString *error, const std::function<bool()> &work)
{
    Transaction tx(connectionName);
    if (!tx.isActive()) {
        *error = tx.error();
        return false;
    }
    // Returning destroys tx, and its destructor does the rollback.
    if (!work())
        return false;
    if (!tx.commit()) {
        *error = tx.error();
        return false;
    }
    return true;
}

} // namespace app
