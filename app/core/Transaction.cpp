#include "app/core/Transaction.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>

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
} // namespace

Transaction::Transaction(const QString &connectionName) : m_connection(connectionName)
{
    Depth &depth = depths()[connectionName];
    if (depth.open == 0) {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (!db.transaction()) {
            m_error = db.lastError().text();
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
        depth.doomed = true;
        return;
    }
    QSqlDatabase::database(m_connection, false).rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    Depth &depth = depths()[m_connection];
    --depth.open;
    if (!m_outer)
        return true;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (depth.doomed) {
        db.rollback();
        m_error = QStringLiteral("작업 중 오류가 있어 저장하지 않았습니다.");
        return false;
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace app
