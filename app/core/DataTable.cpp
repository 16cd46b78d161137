/*
 * Keeps a cursor over one SQL table: loadKeys() reads just the keys in the chosen order, and
 * fetch() brings rows into a cache filed by those keys when a value is asked for. Edits live in
 * m_buffer, with m_modified marking the fields to write, until post() sends them or cancel() drops
 * them. m_row is a position in m_keys, so a reload can put another record under the same number;
 * post() and refresh() therefore find their record again by key. A detail table listens to its
 * master's signals and reloads itself.
 */
#include "app/core/DataTable.h"

#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/StorageErrors.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace app {

namespace {
constexpr int BlockSize = 64;
// The limit is tested before a read, so a cache of exactly 4096 rows still takes one more block of
// 64; a later miss then empties it whole.
constexpr int CacheLimit = 4096;

QString quoted(const QString &identifier)
{
    return Schema::sqlName(identifier);
}
} // namespace

DataTable::DataTable(const QString &connectionName, const TableDef &def, QObject *parent)
    : QObject(parent), m_connection(connectionName), m_def(def)
{
}

bool DataTable::open()
{
    // Set directly, not through setState(), so stateChanged goes out once, after the keys and the
    // current row are in place; a failed open emits nothing.
    m_state = State::Browse;
    QString error;
    if (!loadKeys(&error)) {
        m_state = State::Inactive;
        return fail(error);
    }
    first();
    emit reloaded();
    emit stateChanged();
    return true;
}

void DataTable::close()
{
    m_keys.clear();
    m_cache.clear();
    m_row = -1;
    m_eof = m_bof = true;
    setState(State::Inactive);
    emit reloaded();
}

bool DataTable::setIndexName(const QString &indexName)
{
    // Checked before the assignment, so an unknown name leaves the present order in force. A
    // closed table just remembers the name for its next open().
    if (!indexName.isEmpty() && !m_def.index(indexName))
        return fail(QString("%1: 인덱스 %2 이(가) 없습니다.").arg(m_def.fileName, indexName));
    m_indexName = indexName;
    return !isOpen() || refresh();
}

void DataTable::setMaster(DataTable *master, const QString &field)
{
    // One field name serves both sides: it is read from the master and compared with the
    // same-named column here. This call loads nothing itself; the filter takes effect at the next
    // load.
    m_master = master;
    m_masterField = field;
    auto follow = [this] {
        if (!isOpen())
            return;
        if (m_state != State::Browse)
            cancel();
        reload();
        emit reloaded();
        first();
    };
    connect(master, &DataTable::currentChanged, this, follow);
    connect(master, &DataTable::reloaded, this, follow);
}

QString DataTable::orderSql() const
{
    const IndexDef *index = m_def.index(m_indexName);
    if (!index)
        return keySql();
    const Backend backend = SqlDialect::backendOf(QSqlDatabase::database(m_connection, false));
    QStringList parts;
    for (const IndexPart &p : index->parts)
        parts << SqlDialect::orderTerm(backend, quoted(p.field), p.descending);
    // The key closes the order, so rows with equal index fields keep one fixed sequence from load
    // to load.
    return parts.join(", ") + ", " + keySql();
}

QString DataTable::keySql() const
{
    return quoted(m_def.keyField());
}

bool DataTable::loadKeys(QString *error)
{
    m_cache.clear();
    m_keys.clear();
    QString sql = "SELECT " + keySql() + " FROM " + quoted(m_def.name);
    QVariant masterValue;
    if (m_master) {
        // A master without a stored row, or with a null link value, gives an empty detail table
        // and counts as success, not as a read failure.
        if (m_master->state() == State::Insert || m_master->recNo() < 0)
            return true;
        masterValue = m_master->value(m_masterField);
        if (masterValue.isNull())
            return true;
        sql += " WHERE " + quoted(m_masterField) + " = ?";
    }
    sql += " ORDER BY " + orderSql();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    const bool read = runStatement(q, sql, m_master ? QVariantList{masterValue} : QVariantList());
    while (read && q.next())
        m_keys.append(q.value(0).toLongLong());
    // A row that cannot be read ends the scan early with an error.
    if (!read || q.lastError().isValid()) {
        m_keys.clear();
        *error = QString("%1: %2").arg(m_def.fileName, q.lastError().text());
        return false;
    }
    return true;
}

// Reloading the keys of an open table; open() itself hands its failure to its caller.
bool DataTable::reload()
{
    QString error;
    return loadKeys(&error) || readFailed(error);
}

bool DataTable::readFailed(const QString &engineError) const
{
    const QString action = QString("%1 자료를 읽을 수 없습니다.").arg(m_def.title);
    m_error = action + "\r\r" + engineError;
    if (!m_readReported) {
        m_readReported = true;
        StorageErrors::report(action, engineError);
    }
    return false;
}

// The result points into m_cache and holds only until a later read changes or empties it, so
// callers copy what they need at once. A row whose key the database no longer returns gives
// nullptr without setting *failed.
const QVector<QVariant> *DataTable::fetch(int row, bool *failed) const
{
    if (row < 0 || row >= m_keys.size())
        return nullptr;
    auto found = m_cache.constFind(m_keys[row]);
    if (found != m_cache.constEnd())
        return &found.value();
    if (m_cache.size() > CacheLimit)
        m_cache.clear();
    // Reads the whole block around the row, so neighbours a grid asks for next are already cached:
    // row 130 gives start 128 and end 192, or the row count if smaller.
    const int start = row - row % BlockSize;
    if (!readRows(start, std::min<int>(start + BlockSize, m_keys.size()))) {
        if (failed)
            *failed = true;
        return nullptr;
    }
    found = m_cache.constFind(m_keys[row]);
    return found != m_cache.constEnd() ? &found.value() : nullptr;
}

bool DataTable::readRows(int start, int end) const
{
    QStringList fields, marks;
    QVariantList keys;
    for (const FieldDef &f : m_def.fields)
        fields << quoted(f.name);
    for (int i = start; i < end; ++i) {
        marks << "?";
        keys << m_keys[i];
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    const bool read = runStatement(q,
                                   QString("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                       .arg(keySql(), fields.join(", "), quoted(m_def.name), marks.join(',')),
                                   keys);
    // IN returns rows in no promised order, so each is filed by its key from column 0, and field i
    // is found in column i + 1.
    while (read && q.next()) {
        QVector<QVariant> values(m_def.fields.size());
        for (int i = 0; i < values.size(); ++i)
            values[i] = q.value(i + 1);
        m_cache.insert(q.value(0).toLongLong(), values);
    }
    if (!read || q.lastError().isValid())
        return readFailed(QString("%1: %2").arg(m_def.fileName, q.lastError().text()));
    m_readReported = false;
    return true;
}

void DataTable::setRow(int row)
{
    // Row 9 of 5 becomes 4, and an empty table gives -1 without reaching clamp(), whose upper
    // bound would lie below its lower one. The signal goes out even if the number is unchanged,
    // since another record may now be there.
    m_row = m_keys.isEmpty() ? -1 : std::clamp(row, 0, int(m_keys.size()) - 1);
    emit currentChanged();
}

void DataTable::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

bool DataTable::fail(const QString &message)
{
    m_error = message;
    return false;
}

void DataTable::first()
{
    m_bof = true;
    m_eof = m_keys.isEmpty();
    setRow(0);
}

void DataTable::last()
{
    m_eof = true;
    m_bof = m_keys.isEmpty();
    setRow(int(m_keys.size()) - 1);
}

void DataTable::next()
{
    // Arriving at the last row does not set m_eof; a further call does, so a loop that runs until
    // eof() still handles that row. With 3 rows, starting at 0, the third call sets it.
    if (m_row + 1 >= m_keys.size()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    setRow(m_row + 1);
}

void DataTable::prior()
{
    if (m_row <= 0) {
        m_bof = true;
        return;
    }
    m_eof = false;
    setRow(m_row - 1);
}

bool DataTable::moveTo(int row)
{
    if (row < 0 || row >= m_keys.size())
        return false;
    m_bof = m_eof = false;
    if (row != m_row)
        setRow(row);
    return true;
}

bool DataTable::moveToKey(qint64 key)
{
    return moveTo(int(m_keys.indexOf(key)));
}

qint64 DataTable::currentKey() const
{
    // 0 stands for no row, and remove() depends on that. The upper test matters while remove() has
    // shortened m_keys but not yet corrected m_row.
    return m_row >= 0 && m_row < m_keys.size() ? m_keys[m_row] : 0;
}

int DataTable::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_def.fields.size(); ++i)
        if (m_def.fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DataTable::valueAt(int row, int fieldIndex) const
{
    const QVector<QVariant> *values = fetch(row);
    return values && fieldIndex >= 0 && fieldIndex < values->size() ? values->at(fieldIndex) : QVariant();
}

QVariant DataTable::value(const QString &field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        return {};
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[i];
    return valueAt(m_row, i);
}

QString DataTable::text(const QString &field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

double DataTable::number(const QString &field) const
{
    return value(field).toDouble();
}

QVariant DataTable::stored(const FieldDef &field, const QVariant &value, bool *ok) const
{
    *ok = true;
    const bool blank =
        value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
    switch (field.type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Emptiness is tested untrimmed here, so a text of spaces is kept, whereas for numbers and
        // logicals it counts as blank and becomes null.
        return value.isNull() || value.toString().isEmpty() ? QVariant() : QVariant(value.toString());
    case FieldType::Number:
        if (blank)
            return {};
        return value.toDouble(ok);
    case FieldType::Integer: {
        if (blank)
            return {};
        // Going through double accepts "12.0" as 12, while "12.5" fails the trunc test. The limit
        // is the same on both sides of zero, so -2147483648 is refused too.
        const double d = value.toDouble(ok);
        *ok = *ok && d == std::trunc(d) && std::abs(d) <= 2147483647.0;
        return qlonglong(d);
    }
    case FieldType::Logical:
        if (blank)
            return {};
        // Text is true as "true" in any letter case or as "1"; other text such as "yes" is stored
        // as 0, not refused.
        if (value.typeId() == QMetaType::QString)
            return value.toString().compare("true", Qt::CaseInsensitive) == 0 || value.toString() == "1" ? 1
                                                                                                         : 0;
        return value.toBool() ? 1 : 0;
    case FieldType::AutoInc: *ok = false; return {};
    }
    return value;
}

bool DataTable::setValue(const QString &field, const QVariant &value)
{
    if (m_state != State::Edit && m_state != State::Insert)
        return fail(QString("%1: 편집 중이 아닙니다.").arg(m_def.fileName));
    const int i = fieldIndex(field);
    if (i < 0)
        return fail(QString("%1: %2 항목이 없습니다.").arg(m_def.fileName, field));
    const FieldDef &def = m_def.fields[i];
    bool ok = false;
    // Converted before m_buffer is touched, so a refused value leaves the old one and its mark as
    // they were.
    const QVariant v = stored(def, value, &ok);
    if (!ok) {
        const QString caption = def.label.isEmpty() ? def.name : def.label;
        return fail(def.type == FieldType::AutoInc
                        ? QString("'%1' 항목은 바꿀 수 없습니다.").arg(caption)
                        : QString("'%1' 항목에는 숫자를 입력하세요.").arg(caption));
    }
    m_buffer[i] = v;
    m_modified.setBit(i);
    return true;
}

bool DataTable::locate(const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i < 0 || !isOpen())
        return false;
    QString sql = QString("SELECT %1 FROM %2 WHERE %3 = ?")
                      .arg(keySql(), quoted(m_def.name), quoted(m_def.fields[i].name));
    if (m_master)
        sql += " AND " + quoted(m_masterField) + " = ?";
    sql += " ORDER BY " + orderSql();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    QVariantList values{value};
    if (m_master)
        values << m_master->value(m_masterField);
    if (!runStatement(q, sql, values))
        return readFailed(QString("%1: %2").arg(m_def.fileName, q.lastError().text()));
    // Rows the database finds but m_keys lacks, such as ones added since the last load, are passed
    // over. With no match the cursor stays put.
    while (q.next())
        if (moveToKey(q.value(0).toLongLong()))
            return true;
    return false;
}

bool DataTable::append()
{
    if (m_state == State::Inactive)
        return fail(QString("%1: 열려 있지 않습니다.").arg(m_def.fileName));
    if (m_state != State::Browse && !post())
        return false;
    m_buffer = QVector<QVariant>(m_def.fields.size());
    m_modified = QBitArray(m_def.fields.size());
    setState(State::Insert);
    if (m_master) {
        const int i = fieldIndex(m_masterField);
        // Filling and marking the link field makes the INSERT carry it, so the new row matches the
        // master filter at the reload.
        m_buffer[i] = m_master->value(m_masterField);
        m_modified.setBit(i);
    }
    // Tables following this one reload on this signal, see it in Insert and show no rows.
    emit currentChanged();
    return true;
}

bool DataTable::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return true;
    bool failed = false;
    const QVector<QVariant> *values = m_state == State::Browse ? fetch(m_row, &failed) : nullptr;
    // readFailed() has already set lastError(), so the general message below must not replace it.
    if (failed)
        return false;
    if (!values)
        return fail(QString("%1: 고칠 자료가 없습니다.").arg(m_def.fileName));
    // A copy, because the cache entry can be dropped while the edit goes on.
    m_buffer = *values;
    m_modified = QBitArray(m_def.fields.size());
    setState(State::Edit);
    return true;
}

bool DataTable::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return true;
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < m_def.fields.size(); ++i) {
        if (!m_modified.testBit(i))
            continue;
        const FieldDef &f = m_def.fields[i];
        // A width of 10 passes 10 characters and refuses 11; 0 means no limit. Returning here
        // keeps the state and the buffer, so the entry can be corrected and posted again.
        if (f.type == FieldType::Text && f.width > 0 && m_buffer[i].toString().size() > f.width)
            return fail(QString("'%1' 항목은 %2자까지 입력할 수 있습니다.")
                            .arg(f.label.isEmpty() ? f.name : f.label)
                            .arg(f.width));
        names << quoted(f.name);
        values << m_buffer[i];
    }
    qint64 key = currentKey();
    QString sql;
    if (m_state == State::Insert) {
        for (int i = 0; i < names.size(); ++i)
            marks << "?";
        sql = names.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_def.name))
                              : QString("INSERT INTO %1 (%2) VALUES (%3)")
                                    .arg(quoted(m_def.name), names.join(", "), marks.join(", "));
        sql += " RETURNING " + keySql();
    } else {
        if (names.isEmpty()) {
            setState(State::Browse);
            return true;
        }
        // join() puts " = ?, " between the names and the template adds the last " = ?", so a and b
        // give SET a = ?, b = ?. The key is bound last to match the WHERE mark.
        sql = QString("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                  .arg(quoted(m_def.name), names.join(" = ?, "), keySql());
        values << key;
    }
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!runStatement(q, sql, values))
        return fail(QString("%1: %2").arg(m_def.fileName, statementError(q.lastError())));
    if (m_state == State::Insert)
        key = q.next() ? q.value(0).toLongLong() : 0;
    // Browse comes before the signals below because following tables reload on them and would stay
    // empty if they still saw Insert. A saved row may have moved in the order; if its key is not
    // found, the old position is used, clamped.
    setState(State::Browse);
    reload();
    emit reloaded();
    const qsizetype found = m_keys.indexOf(key);
    setRow(found >= 0 ? int(found) : m_row);
    return true;
}

void DataTable::cancel()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // No signal may go out between clearing the buffer and leaving the edit state, as value()
    // indexes the buffer in that state.
    m_buffer.clear();
    setState(State::Browse);
    emit currentChanged();
}

bool DataTable::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    const qint64 key = currentKey();
    if (key == 0)
        return fail(QString("%1: 지울 자료가 없습니다.").arg(m_def.fileName));
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!runStatement(q, QString("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_def.name), keySql()), {key}))
        return fail(QString("%1: %2").arg(m_def.fileName, statementError(q.lastError())));
    setState(State::Browse);
    // The key is dropped in memory without a reload, so the following row slides into m_row. Of
    // rows 0 to 4, deleting row 2 leaves 2 current, and deleting row 4 ends on 3.
    m_keys.remove(m_row);
    m_cache.remove(key);
    emit reloaded();
    setRow(m_row);
    return true;
}

bool DataTable::refresh()
{
    if (!isOpen())
        return true;
    const qint64 key = currentKey();
    const int row = m_row;
    if (!reload())
        return false;
    emit reloaded();
    const qsizetype found = m_keys.indexOf(key);
    setRow(found >= 0 ? int(found) : row);
    return true;
}

void DataTable::refreshCurrent()
{
    if (m_state != State::Browse || m_row < 0)
        return;
    // readRows() overwrites the entry if it finds the row; removing it first keeps old values from
    // staying when the row is gone or the read fails.
    m_cache.remove(m_keys[m_row]);
    readRows(m_row, m_row + 1);
    emit rowChanged(m_row);
    emit currentChanged();
}

} // namespace app
