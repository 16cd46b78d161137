/*
 * Turns the records of a Paradox file into rows ready to store under a described table. open()
 * pairs the file's fields with FieldDefs and fixes the column order. next() then walks the records
 * and sends each column through value(), which reads by Paradox type, and store(), which converts
 * to the target type. m_columns and m_names run in parallel, so a result of position() indexes the
 * row next() fills. Call open() once per object, before next(): it adds to both lists and does not
 * reset the record counter.
 */
#include "app/core/LegacyTable.h"

#include "app/core/Schema.h"

#include <QFileInfo>
#include <QTime>

#include <cmath>

extern "C" {
#include <paradox.h>
}

namespace app {

namespace {
// Paradox counts days from 1 January of year 1; pxlib's day numbers start earlier.
constexpr long DayNumberOffset = 1721425;
constexpr qint64 MillisecondsPerDay = 86400000;

bool isMemo(int type)
{
    return type == pxfMemoBLOb || type == pxfFmtMemoBLOb;
}

bool isReadable(int type)
{
    // Keep this list in step with the switch in value(): a type let through here but not read
    // there would reach store() as an invalid QVariant and be stored as 0.
    switch (type) {
    case pxfAlpha:
    case pxfDate:
    case pxfShort:
    case pxfLong:
    case pxfCurrency:
    case pxfNumber:
    case pxfLogical:
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
    case pxfTime:
    case pxfTimestamp:
    case pxfAutoInc:
    case pxfBCD: return true;
    default: return false;
    }
}

QString dateText(qint64 dayNumber)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // Day 730120 gives 730120 + 1721425 = 2451545, which is 2000-01-01. A date QDate rejects
    // becomes an empty string.
    PX_SdnToGregorian(long(dayNumber + DayNumberOffset), &year, &month, &day);
    return QDate(year, month, day).toString("yyyy-MM-dd");
}

QString timeText(qint64 milliseconds)
{
    // The remainder drops whole days, so a full timestamp can be passed in; fractions of a second
    // are cut off.
    return QTime::fromMSecsSinceStartOfDay(int(milliseconds % MillisecondsPerDay)).toString("hh:mm:ss");
}

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 gives 0.3. From 1e15 up the
    // text has an exponent.
    return QString::number(value, 'g', 15);
}
} // namespace

// The table is held by reference and the columns keep pointers to its field definitions, so it
// must outlive this object.
LegacyTable::LegacyTable(const TableDef &table) : m_table(table) {}

bool LegacyTable::open(const QString &path, const QString &memoPath, QString *error)
{
    m_fileName = QFileInfo(path).fileName();
    if (!m_paradox.open(path, error))
        return false;
    // The memo file is not opened yet; that waits for the first memo stored in it, so a table
    // whose memos fit in its records reads without one.
    m_memo = std::make_unique<ParadoxMemo>(memoPath);
    QList<Column> others;
    for (int i = 0; i < m_paradox.fields().size(); ++i) {
        const ParadoxTable::Field &field = m_paradox.fields()[i];
        const FieldDef *target = m_table.field(field.name);
        if (!target) {
            *error = QString("%1: '%2' 항목은 %3 테이블에 없는 항목입니다.")
                         .arg(m_fileName, field.name, m_table.name);
            return false;
        }
        if (!isReadable(field.type)) {
            *error = QString("%1: '%2' 항목의 형식(%3)은 가져올 수 없습니다.")
                         .arg(m_fileName, field.name)
                         .arg(field.type);
            return false;
        }
        const bool key = target->name.compare(m_table.keyField(), Qt::CaseInsensitive) == 0;
        // File fields Name, Num with Num as the key become the columns Num (source 1), Name
        // (source 0).
        if (key)
            m_columns.prepend({i, target});
        else
            others.append({i, target});
    }
    m_columns += others;
    for (const Column &column : std::as_const(m_columns))
        m_names << column.target->name;
    return true;
}

int LegacyTable::position(const QString &fieldName) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool LegacyTable::next(QVariantList *row, QString *error)
{
    // Cleared first so that the caller can tell the end of the file from a failure, as both return
    // false.
    error->clear();
    if (m_next >= m_paradox.recordCount())
        return false;
    // The counter moves on before the read, so messages count rows from 1 and a call after a
    // failure goes on to the following record.
    const int rowNumber = ++m_next;
    QString why;
    if (!m_paradox.read(rowNumber - 1, &why)) {
        *error = QString("%1 %2번째 행: %3").arg(m_fileName).arg(rowNumber).arg(why);
        return false;
    }
    row->clear();
    for (const Column &column : std::as_const(m_columns)) {
        QVariant stored;
        if (!value(column, &stored, &why)) {
            *error = QString("%1 %2번째 행, %3 항목: %4")
                         .arg(m_fileName)
                         .arg(rowNumber)
                         .arg(m_paradox.fields()[column.source].name, why);
            return false;
        }
        row->append(stored);
    }
    return true;
}

bool LegacyTable::value(const Column &column, QVariant *stored, QString *why)
{
    const int field = column.source;
    if (m_paradox.isNull(field)) {
        *stored = QVariant();
        return true;
    }
    const int type = m_paradox.fields()[field].type;
    QVariant read;
    QByteArray bytes;
    switch (type) {
    case pxfAlpha:
        bytes = m_paradox.bytes(field);
        // Text ends at the first NUL; the padding after it must not reach the decoder.
        bytes.truncate(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
        break;
    case pxfMemoBLOb:
    case pxfFmtMemoBLOb:
        if (!m_memo->read(m_paradox.bytes(field), &bytes, why))
            return false;
        break;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc: read = qint64(m_paradox.integer(field)); break;
    case pxfNumber:
    case pxfCurrency: read = m_paradox.number(field); break;
    case pxfLogical: read = m_paradox.logical(field); break;
    case pxfDate: read = dateText(m_paradox.integer(field)); break;
    case pxfTime: read = timeText(m_paradox.integer(field)); break;
    case pxfTimestamp: {
        // For example, 63082371661000 ms is day 730120, 2000-01-01, with 3661000 ms left over,
        // 01:01:01.
        const auto milliseconds = qint64(m_paradox.number(field));
        read = dateText(milliseconds / MillisecondsPerDay) + ' ' + timeText(milliseconds);
        break;
    }
    case pxfBCD: read = m_paradox.bcdText(field); break;
    }
    if (type == pxfAlpha || isMemo(type)) {
        // An empty Alpha or memo value is stored as NULL, not as an empty string.
        if (bytes.isEmpty()) {
            *stored = QVariant();
            return true;
        }
        QString text;
        if (!m_decoder.decode(bytes, &text)) {
            *why = QStringLiteral("CP949(한글 완성형) 글자로 읽을 수 없는 바이트가 있습니다.");
            return false;
        }
        read = text;
    }
    return store(column, read, stored, why);
}

bool LegacyTable::store(const Column &column, const QVariant &read, QVariant *stored, QString *why) const
{
    const bool isText = read.typeId() == QMetaType::QString;
    const bool isLogical = read.typeId() == QMetaType::Bool;
    // Blank text cannot be read as a number or logical, so it becomes NULL instead of failing the
    // row.
    if (isText && column.target->type != FieldType::Text && column.target->type != FieldType::Memo &&
        read.toString().trimmed().isEmpty()) {
        *stored = QVariant();
        return true;
    }
    switch (column.target->type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Handled apart because numberText() would write a logical as 1 or 0.
        if (isLogical)
            *stored = read.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else
            *stored = isText ? read.toString() : numberText(read.toDouble());
        return true;
    case FieldType::Logical:
        // A break in this switch leads to the refusal at the end, so text such as "yes" fails.
        if (isText) {
            const QString text = read.toString().trimmed();
            if (text.compare("true", Qt::CaseInsensitive) == 0 || text == "1")
                *stored = 1;
            else if (text.compare("false", Qt::CaseInsensitive) == 0 || text == "0")
                *stored = 0;
            else
                break;
            return true;
        }
        *stored = read.toDouble() != 0 ? 1 : 0;
        return true;
    case FieldType::Number:
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = true;
        const double number = isText ? read.toString().trimmed().toDouble(&ok) : read.toDouble();
        if (!ok || !std::isfinite(number))
            break;
        if (column.target->type == FieldType::Number) {
            *stored = number;
            return true;
        }
        // 12.0 is stored as 12, while 12.5 and 2147483648 are refused. The limit is symmetric, so
        // -2147483648 is refused too.
        if (number != std::trunc(number) || std::abs(number) > 2147483647.0)
            break;
        *stored = qint64(number);
        return true;
    }
    }
    *why = QString("\"%1\"은(는) 이 항목에 맞는 값이 아닙니다.").arg(read.toString());
    return false;
}

} // namespace app
