/*
 * Turns the postal-code CSV into rows and puts them in place of the Zipcode table. readZipcodeFile
 * checks the whole file in memory, line by line, and gives out rows only when no line is faulty;
 * replaceZipcodes then deletes and inserts in one transaction. Splitting, width checks and error
 * texts are left to the helpers above them.
 */
#include "downloads/core/ZipcodeFile.h"

#include "app/core/Schema.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringList>

using namespace app;

namespace downloads {

namespace {
constexpr int FieldCount = 8;

QString lineError(int line, const QString &what)
{
    return QString("우편번호 파일의 %1번째 줄: %2\r\r파일 전체를 넣지 않았습니다. 우편번호는 그대로입니다.")
        .arg(line)
        .arg(what);
}

// The fields of one line; false when a quoted field is not closed.
bool splitFields(const QString &line, QStringList *fields)
{
    // The line a,"b,""c""", gives three fields: a, then b,"c" and an empty one. Inside quotes a
    // comma is text and a doubled quote stands for one; after the closing quote the field runs on
    // to the next comma.
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < line.size() && line.at(i + 1) == '"')
                field += line.at(++i);
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            *fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    *fields << field;
    // Still being inside quotes at the end means the closing quote is missing.
    return !quoted;
}

// The table's fields in the file's column order.
QList<const FieldDef *> fileColumns()
{
    const TableDef *table = Schema::find("Zipcode");
    QList<const FieldDef *> columns;
    // Built from ZipcodeHeader, so column i here describes field i of a line, which overWidth
    // relies on.
    for (const QString &name : QString(ZipcodeHeader).split(','))
        columns << table->field(name);
    return columns;
}

// The first field longer than the table holds, in the operator's words; empty when all fit.
QString overWidth(const QStringList &fields, const QList<const FieldDef *> &columns)
{
    // Reads fields.at(i) for each column, so the caller must have checked the field count first.
    // Columns without a definition or with a width of 0 are not limited.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const FieldDef *field = columns.at(i);
        if (field && field->width > 0 && fields.at(i).size() > field->width)
            return QString("'%1' 항목은 %2자까지입니다.").arg(field->label).arg(field->width);
    }
    return {};
}

QVariant stored(const QString &value)
{
    // An empty field is stored as a typed NULL, not as an empty string.
    return value.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(value);
}
} // namespace

bool readZipcodeFile(const QByteArray &bytes, QList<ZipcodeRow> *rows, QString *error)
{
    // Lines are cut before quotes are looked at, so a quoted field cannot span lines; its first
    // part is refused as unclosed. Empty input gives one empty line and fails the header check.
    QList<QByteArray> lines = bytes.split('\n');
    // A UTF-8 byte order mark is taken off so that it has no part in the header comparison.
    if (!lines.isEmpty() && lines.first().startsWith("\xEF\xBB\xBF"))
        lines.first().remove(0, 3);
    QList<ZipcodeRow> read;
    const QList<const FieldDef *> columns = fileColumns();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Counted from 1 with the header and blank lines included, to match what an editor shows.
        const int number = int(i) + 1;
        QByteArray raw = lines.at(i);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Stateless makes a character cut off at the line's end an error instead of keeping it for
        // a next call.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8.decode(raw);
        if (utf8.hasError()) {
            *error = lineError(number, "UTF-8로 읽을 수 없는 글자가 있습니다.");
            return false;
        }
        if (i == 0) {
            if (line.trimmed() != ZipcodeHeader) {
                *error = lineError(number, QString("첫 줄은 \"%1\"이어야 합니다.").arg(ZipcodeHeader));
                return false;
            }
            continue;
        }
        if (line.isEmpty())
            continue;
        QStringList f;
        if (!splitFields(line, &f)) {
            *error = lineError(number, "따옴표가 닫히지 않았습니다.");
            return false;
        }
        // This also makes f[0] to f[7] below valid.
        if (f.size() != FieldCount) {
            *error = lineError(number,
                               QString("항목이 %1개입니다. %2개여야 합니다.").arg(f.size()).arg(FieldCount));
            return false;
        }
        // Checked here, so no back end cuts a text or refuses the file halfway through.
        if (const QString tooLong = overWidth(f, columns); !tooLong.isEmpty()) {
            *error = lineError(number, tooLong);
            return false;
        }
        read.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
    }
    // A file with only a header is refused; passed on, it would empty the table.
    if (read.isEmpty()) {
        *error = "우편번호 파일에 우편번호가 없습니다.\r\r우편번호는 그대로입니다.";
        return false;
    }
    *rows = std::move(read);
    return true;
}

bool replaceZipcodes(const QString &connectionName, const QList<ZipcodeRow> &rows, QString *error)
{
    return inTransaction(connectionName, error, [&] {
        // The false asks for the connection without trying to open it.
        QSqlQuery q(QSqlDatabase::database(connectionName, false));
        if (!runStatement(q, "DELETE FROM Zipcode", {}, error))
            return false;
        // Prepared once: a national table is tens of thousands of rows.
        if (!q.prepare("INSERT INTO Zipcode (Zipcode, Sido, Gugun, Dong, Ri, Bunji, iland, abulk) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) {
            *error = statementError(q.lastError());
            return false;
        }
        for (const ZipcodeRow &row : rows) {
            // Values are bound by position, so this order must match the column list of the
            // INSERT.
            for (const QString *value : {&row.Zipcode, &row.Sido, &row.Gugun, &row.Dong, &row.Ri, &row.Bunji,
                                         &row.iland, &row.abulk})
                q.addBindValue(stored(*value));
            if (!q.exec()) {
                *error = statementError(q.lastError());
                return false;
            }
        }
        return true;
    });
}

} // namespace downloads
