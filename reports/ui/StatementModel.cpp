#include "reports/ui/StatementModel.h"

#include "app/core/Amounts.h"
#include "app/core/StorageErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QTimer>

using namespace app;

namespace reports {

namespace {

constexpr int WindowRows = 512;
constexpr int KeptWindows = 8;

bool isNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
}

bool runQuery(QSqlQuery &q, const QString &sql, const QVariantMap &bindings, QString *error)
{
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (auto it = bindings.cbegin(); it != bindings.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    return true;
}

} // namespace

StatementModel::StatementModel(QObject *parent) : QAbstractTableModel(parent) {}

bool StatementModel::open(const QString &connection, const QString &rowsSql, const QString &countSql,
                          const QVariantMap &bindings, QString *error)
{
    beginResetModel();
    endQuery();
    m_windows.clear();
    m_recent.clear();
    m_captions.clear();
    m_record = QSqlRecord();
    m_rows = 0;
    m_open = false;
    m_connection = connection;
    m_sql = rowsSql;
    m_bindings = bindings;
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery count(db);
    count.setForwardOnly(true);
    bool ok = runQuery(count, countSql, bindings, error) &&
              count.next();
    if (ok) {
        m_rows = count.value(0).toInt();
        // The first window gives the fields and their types, even of an empty result.
        ok = startQuery(0);
        if (ok)
            m_record = m_query.record();
        else
            *error = m_query.lastError().text();
    }
    m_open = ok;
    if (!ok) {
        endQuery();
        m_rows = 0;
    }
    endResetModel();
    return ok;
}

void StatementModel::close()
{
    beginResetModel();
    endQuery();
    m_windows.clear();
    m_recent.clear();
    m_captions.clear();
    m_record = QSqlRecord();
    m_rows = 0;
    m_open = false;
    endResetModel();
}

int StatementModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int StatementModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_record.count();
}

QVariant StatementModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    const QVector<QVariant> *values = row(index.row());
    if (!values || index.column() >= values->size())
        return {};
    const QVariant &value = values->at(index.column());
    if (role == Qt::TextAlignmentRole)
        return isNumber(value) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role == Qt::DisplayRole && isNumber(value))
        return formatAmount(value.toDouble());
    return value;
}

QVariant StatementModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_record.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_captions.value(section, m_record.fieldName(section));
}

bool StatementModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0 ||
        section >= m_record.count())
        return false;
    m_captions.insert(section, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

const QVector<QVariant> *StatementModel::row(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const int window = row / WindowRows;
    if (!m_windows.contains(window) && !readWindow(window))
        return nullptr;
    const Rows &rows = m_windows[window];
    const int offset = row % WindowRows;
    return offset < rows.size() ? &rows[offset] : nullptr;
}

bool StatementModel::readWindow(int window) const
{
    const int first = window * WindowRows;
    if (m_nextRow != first && !startQuery(first)) {
        StorageErrors::report("보고서 자료를 읽을 수 없습니다.", m_query.lastError().text());
        endQuery();
        return false;
    }
    Rows rows;
    rows.reserve(WindowRows);
    const int fields = m_record.count();
    while (rows.size() < WindowRows && m_query.next()) {
        QVector<QVariant> values(fields);
        for (int i = 0; i < fields; ++i)
            values[i] = m_query.value(i);
        rows << values;
    }
    if (rows.size() < WindowRows)
        endQuery();
    else
        m_nextRow = first + WindowRows;
    m_windows.insert(window, rows);
    m_recent.removeAll(window);
    m_recent << window;
    while (m_recent.size() > KeptWindows)
        m_windows.remove(m_recent.takeFirst());
    return true;
}

bool StatementModel::startQuery(int firstRow) const
{
    endQuery();
    m_query = QSqlQuery(QSqlDatabase::database(m_connection, false));
    m_query.setForwardOnly(true);
    QVariantMap bindings = m_bindings;
    bindings.insert(":viewRows", std::max(1, m_rows - firstRow));
    bindings.insert(":viewStart", firstRow);
    QString error;
    if (!runQuery(m_query, m_sql + "\nLIMIT :viewRows OFFSET :viewStart", bindings, &error))
        return false;
    m_nextRow = firstRow;
    if (!m_endPending) {
        m_endPending = true;
        QTimer::singleShot(0, this, [this] {
            m_endPending = false;
            endQuery();
        });
    }
    return true;
}

void StatementModel::endQuery() const
{
    m_query.finish();
    m_nextRow = -1;
}

} // namespace reports
