#pragma once

#include <QString>

namespace app {

// One user action, one transaction: commit() is explicit, leaving the scope
// without it rolls back. A transaction opened inside another joins it; if the
// inner one is abandoned, the outer one can no longer commit.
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

} // namespace app
