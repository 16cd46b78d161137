/*
 * Runs SQL supplied at run time on a named connection, either to step through rows or to fill a
 * grid's model. setSql() comes first, since it clears the bindings; bindValue() then collects
 * values, which run() applies after preparing the statement. Afterwards exec() leaves the result
 * in m_query, while open() hands it to m_model.
 */
#include "app/core/FreeQuery.h"

#include "app/core/Amounts.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace app {

QVariant QueryModel::data(const QModelIndex &index, int role) const
{
    // Alignment depends on the value's type, so that role fetches the display value instead.
    const QVariant value =
        QSqlQueryModel::data(index, role == Qt::TextAlignmentRole ? Qt::DisplayRole : role);
    const int type = value.typeId();
    const bool numeric = type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
    if (role == Qt::TextAlignmentRole)
        return numeric ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::DisplayRole && m_formatNumbers && numeric)
        return formatAmount(value.toDouble());
    return value;
}

FreeQuery::FreeQuery(const QString &connectionName, QObject *parent)
    : QObject(parent), m_connection(connectionName)
{
}

void FreeQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_bindings.clear();
}

void FreeQuery::bindValue(const QString &name, const QVariant &value)
{
    // Names are stored with the colon, so "id" and ":id" set the same binding.
    m_bindings.insert(name.startsWith(':') ? name : ':' + name, value);
}

bool FreeQuery::exec()
{
    return run(true);
}

bool FreeQuery::run(bool forwardOnly)
{
    m_query = QSqlQuery(QSqlDatabase::database(m_connection, false));
    m_query.setForwardOnly(forwardOnly);
    if (!m_query.prepare(m_sql)) {
        m_error = m_query.lastError().text();
        return false;
    }
    for (auto it = m_bindings.cbegin(); it != m_bindings.cend(); ++it)
        m_query.bindValue(it.key(), it.value());
    if (!m_query.exec()) {
        m_error = m_query.lastError().text();
        return false;
    }
    m_error.clear();
    return true;
}

bool FreeQuery::open()
{
    // The model must move about in its result, which a forward-only query does not allow.
    if (!run(false))
        return false;
    m_model.setQuery(std::move(m_query));
    m_query = QSqlQuery();
    if (m_model.lastError().isValid()) {
        m_error = m_model.lastError().text();
        return false;
    }
    return true;
}

void FreeQuery::close()
{
    m_query = QSqlQuery();
    m_model.clear();
}

} // namespace app
