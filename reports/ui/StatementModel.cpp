/*
 * Serves a report's rows to a grid from a cache of fixed-size windows. open() learns the row count
 * and the fields, either by a count statement and a first window or by one counting pass. After
 * that data() asks row(), which finds the window in the cache or has readWindows() fetch it, and
 * keepWindow() records the order of reading by which old windows are dropped. The cache members
 * are mutable because reading happens inside const calls of the view.
 */
#include "reports/ui/StatementModel.h"

#include "app/core/Amounts.h"
#include "app/core/StorageErrors.h"
#include "reports/core/ReportQuery.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using namespace app;

namespace reports {

namespace {

// Row r lies in window r / 512 at offset r % 512: row 1300 is in window 2 at offset 276.
constexpr int WindowRows = 512;
constexpr int KeptWindows = 8;
// A read on from the last window takes this many cells at most.
constexpr int CellsPerRead = 256 * 1024;
// Limits the read for results with few columns, where the cell limit alone would allow many more
// windows.
constexpr int MaxWindowsPerRead = 32;

// Goes by the type of the single cell, so digits stored as text are neither right-aligned nor
// given separators.
bool isNumber(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong;
}

// Copies the values out, as the query gives up its current row on the next step.
QVector<QVariant> rowValues(const QSqlQuery &q, int fields)
{
    QVector<QVariant> values(fields);
    for (int i = 0; i < fields; ++i)
        values[i] = q.value(i);
    return values;
}

} // namespace

StatementModel::StatementModel(QObject *parent) : QAbstractTableModel(parent) {}

bool StatementModel::open(const QString &connection, const QString &rowsSql, const QString &countSql,
                          const QVariantMap &bindings, QString *error)
{
    // The views drop their indexes while rows, fields and captions are exchanged; each way through
    // must reach endResetModel.
    beginResetModel();
    forget();
    m_connection = connection;
    m_sql = rowsSql;
    m_bindings = bindings;
    // The false keeps this lookup from opening the connection by itself.
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (countSql.isEmpty()) {
        m_open = readCounting(error);
    } else {
        QSqlQuery count(db);
        count.setForwardOnly(true);
        m_open = openStatement(count, db, {countSql, bindings, {}}, error) && count.next();
        if (m_open) {
            m_rows = count.value(0).toInt();
            // The first window gives the fields and their types, even of an empty result.
            m_open = readWindows(0, 1, error, &m_record);
        }
    }
    // A failure half way, say after the count was read, must not leave rows behind in a closed
    // model.
    if (!m_open)
        forget();
    endResetModel();
    return m_open;
}

bool StatementModel::openReport(const QString &connection, const ReportState &state, const QDate &today,
                                QString *error)
{
    const ReportStatement rows = reportStatement(state, today);
    if (!rows.error.isEmpty()) {
        // A statement that could not be built closes the earlier result too, so a false return
        // leaves the model empty.
        close();
        *error = rows.error;
        return false;
    }
    // The count needs the rows, not their order.
    ReportState unordered = state;
    unordered.orderField.clear();
    unordered.orderDir.clear();
    const QString countSql =
        isListReport(state.code) ? countStatement(reportStatement(unordered, today)).sql : QString();
    // Both statements get the same bindings, so leaving out the order must not change which
    // placeholders the count uses.
    return open(connection, rows.sql, countSql, rows.bindings, error);
}

void StatementModel::close()
{
    beginResetModel();
    forget();
    endResetModel();
}

// Emits no signals itself: callers wrap it in a model reset.
void StatementModel::forget()
{
    m_windows.clear();
    m_recent.clear();
    m_lastRead = -1;
    m_captions.clear();
    m_record = QSqlRecord();
    m_rows = 0;
    m_open = false;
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
    if (!index.isValid() ||
        (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
        return {};
    // Null when the row lies outside the result or could not be read; the cell is then blank.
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
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= m_record.count())
        return QAbstractTableModel::headerData(section, orientation, role);
    // Captions are set from outside after open(); a column without one shows its field name.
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

// The pointer leads into the cache and holds until the next read, which may drop its window. Use
// it at once and do not keep it.
const QVector<QVariant> *StatementModel::row(int row) const
{
    if (row < 0 || row >= m_rows)
        return nullptr;
    const int window = row / WindowRows;
    if (!m_windows.contains(window)) {
        // Reading on from the last window: the rows after it are wanted next.
        const int count = window == m_lastRead + 1 ? windowsPerRead() : 1;
        QString error;
        if (!readWindows(window, count, &error)) {
            StorageErrors::report("보고서 자료를 읽을 수 없습니다.", error);
            return nullptr;
        }
    }
    const Rows &rows = m_windows[window];
    const int offset = row % WindowRows;
    // The last window is usually short, and the table may have lost rows since it was counted.
    return offset < rows.size() ? &rows[offset] : nullptr;
}

// 20 fields make 10,240 cells a window, so 25 windows fit one read; 10 fields would allow 51 and
// are held to 32. The max() avoids dividing by zero before the fields are known.
int StatementModel::windowsPerRead() const
{
    const int cellsPerWindow = WindowRows * std::max(1, int(m_record.count()));
    return std::clamp(CellsPerRead / cellsPerWindow, 1, MaxWindowsPerRead);
}

void StatementModel::keepWindow(int window, const Rows &rows) const
{
    m_windows.insert(window, rows);
    // A window read again moves to the end, so it stands in the list once and is dropped last.
    m_recent.removeAll(window);
    m_recent << window;
    m_lastRead = window;
}

bool StatementModel::readWindows(int first, int count, QString *error, QSqlRecord *record) const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QVariantMap bindings = m_bindings;
    bindings.insert(":viewRows", count * WindowRows);
    bindings.insert(":viewStart", first * WindowRows);
    if (!openStatement(q, db, {m_sql + "\nLIMIT :viewRows OFFSET :viewStart", bindings, {}}, error))
        return false;
    // open() passes m_record here, and windowsPerRead() further down already counts its fields.
    if (record)
        *record = q.record();
    const int fields = q.record().count();
    Rows rows;
    int window = first;
    while (q.next()) {
        rows << rowValues(q, fields);
        if (rows.size() == WindowRows) {
            keepWindow(window++, rows);
            rows.clear();
        }
    }
    // Stores the short last window. An empty first window is stored as well, so that its rows are
    // not queried again at each repaint.
    if (!rows.isEmpty() || window == first)
        keepWindow(window, rows);
    // Twice the largest read: the window that was asked for is read first and must not be pushed
    // out by those following it in the same read.
    const int kept = std::max(KeptWindows, 2 * windowsPerRead());
    while (m_recent.size() > kept)
        m_windows.remove(m_recent.takeFirst());
    return true;
}

bool StatementModel::readCounting(QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!openStatement(q, db, {m_sql, m_bindings, {}}, error))
        return false;
    m_record = q.record();
    const int fields = m_record.count();
    const int keptWindows = windowsPerRead();
    Rows rows;
    int window = 0;
    while (q.next()) {
        ++m_rows;
        // Past the kept windows the loop only counts. The next window after them then continues
        // from m_lastRead and is read in bulk.
        if (window == keptWindows)
            continue;
        rows << rowValues(q, fields);
        if (rows.size() == WindowRows) {
            keepWindow(window++, rows);
            rows.clear();
        }
    }
    // next() also returns false on an error; without this check a broken read would pass off its
    // partial count as the total.
    if (q.lastError().isValid()) {
        *error = q.lastError().text();
        return false;
    }
    if (!rows.isEmpty() || window == 0)
        keepWindow(window, rows);
    return true;
}

} // namespace reports
