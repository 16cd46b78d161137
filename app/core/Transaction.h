#pragma once

#include <QString>

#include <functional>

namespace app {

// One user action, one transaction: commit() is explicit, leaving the scope
// without it rolls back. A transaction opened inside another joins it; if the
// inner one is abandoned, the outer one can no longer commit.
//
// On SQLite the outermost one takes the write lock at once (BEGIN IMMEDIATE):
// another desk writing the same file makes it wait for the connection's busy
// timeout and then fail here, before anything is written, rather than at its
// commit. On PostgreSQL desks write side by side (READ COMMITTED); an action
// that decides on rows it read locks them (SqlDialect::forUpdate).
class Transaction
{
public:
    explicit Transaction(const QString &connectionName);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    QString error() const { return m_error; }

private:
    QString m_connection;
    bool m_outer = false;
    bool m_active = false;
    QString m_error;
};

// Runs work in one Transaction, committed when work returns true. When work
// returns false (having set *error) everything it wrote is rolled back; when
// the transaction cannot begin or commit, *error says why.
bool inTransaction(const QString &connectionName, QString *error, const std::function<bool()> &work);

} // namespace app
