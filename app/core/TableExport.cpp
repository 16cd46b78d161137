/*
 * Writes a table of titles and rows to a file in one of five formats. exportTable checks the
 * filter index, hands workbooks to ExportWorkbook and the other formats to writeDocument, where a
 * row writer turns each row into text. Both paths draw their rows from forEachRow, so rows can be
 * streamed instead of being held in memory. Both also write to a temporary file that takes the
 * target's name only at the end, so a failed export leaves an older file as it was. An
 * ExportWorkbook is used in order: construct it, add sheets, then call finish; destroying it
 * without a successful finish discards the work.
 */
#include "app/core/TableExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

using namespace app;

namespace {

struct Format
{
    const char *filterName;
    const char *extension;
};

// The order is part of the interface: filter index 1 is the first entry and 5 the last, and the
// filter constants used in the switch and in exportTable must agree with these positions.
constexpr std::array<Format, 5> Formats{{
    {"Text files (*.txt)", "txt"},
    {"Comma separated values (*.csv)", "csv"},
    {"HTML file (*.htm)", "htm"},
    {"Rich Text Format (*.rtf)", "rtf"},
    {"Microsoft Excel Workbook (*.xlsx)", "xlsx"},
}};

// Excel and LibreOffice take UTF-8 text files for UTF-8 only with the mark.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QString failure(const QString &fileName, const QString &reason)
{
    // Passing both strings to one arg() call fills the places in a single pass, so a %2 that
    // happens to be in the file name is left alone.
    return QStringLiteral("파일을 저장할 수 없습니다: %1\n%2").arg(fileName, reason);
}

// True only when the column is flagged numeric and this value converts. The flag list may be
// shorter than the row; columns past its end count as text. A text such as "n/a" in a numeric
// column fails the conversion and is written as text.
bool isNumber(const ExportTable &table, int column, const QVariant &value)
{
    if (column >= table.numeric.size() || !table.numeric.at(column) || value.isNull())
        return false;
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

// The shortest digits that read back as the same number, without exponent or
// thousands separators, so spreadsheets take them as numbers; a whole number
// without ".0", and a stored integer exact even past a double's 53 bits.
QString numberText(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QString::number(value.toULongLong());
    // Also reached by text that converts: "007" in a numeric column comes out as 7. A double of
    // 1500.0 gives 1500, and 0.1 gives 0.1.
    default: return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    }
}

// Dates in the YYYY-MM-DD form the desk shows.
QString cellText(const ExportTable &table, int column, const QVariant &value)
{
    // Tested before the conversions, because a null number would otherwise be written as 0 instead
    // of an empty cell.
    if (value.isNull())
        return {};
    if (isNumber(table, column, value))
        return numberText(value);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString();
}

// The characters are template arguments, so the fold expression expands to a plain chain of
// comparisons for each caller's set.
template <char16_t... Characters> bool containsAny(QStringView text)
{
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return ((c.unicode() == Characters) || ...); });
}

// The row writers append a row to the line they are given, which is reused
// from row to row so that a long table costs no allocation per cell.

void appendCsvField(QString *line, const QString &text)
{
    // Most fields need no quotes and are appended without a copy. Otherwise the field is wrapped
    // in quotes and its own quotes are doubled: 5" pipe, new becomes "5"" pipe, new".
    if (!containsAny<u',', u'"', u'\r', u'\n'>(text)) {
        *line += text;
        return;
    }
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    *line += u'"' + quoted + u'"';
}

// A tab or line break inside a value would split its row or column.
void appendTextField(QString *line, const QString &text)
{
    if (!containsAny<u'\t', u'\r', u'\n'>(text)) {
        *line += text;
        return;
    }
    // A whole run of separators becomes one space, so a Windows line break does not leave two. The
    // expression is static so that it is compiled once, not per cell.
    static const QRegularExpression separators(QStringLiteral("[\t\r\n]+"));
    QString flat = text;
    *line += flat.replace(separators, QStringLiteral(" "));
}

QString htmlField(const QString &text)
{
    // Escaping has to come first, or the <br> tags added below would be escaped too. The pair \r\n
    // is replaced before the single \n, so that it yields one break and leaves no stray \r.
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return escaped.replace(u'\n', QStringLiteral("<br>"));
}

void appendRtfField(QString *line, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Backslash and braces are RTF syntax, so each needs a backslash before it to be read as
        // text.
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            *line += u'\\';
            *line += QChar(unit);
        } else if (unit == u'\r') {
            // Dropped because the \n of a \r\n pair already writes the line break.
            continue;
        } else if (unit == u'\n') {
            *line += QStringLiteral("\\line ");
        } else if (unit == u'\t') {
            *line += QStringLiteral("\\tab ");
        } else if (unit < 0x80) {
            *line += QChar(unit);
        } else {
            // RTF takes a signed 16-bit number; characters past the BMP go as their two halves.
            *line += QStringLiteral("\\u%1?").arg(static_cast<qint16>(unit));
        }
    }
}

using RowWriter = void (*)(QString *line, const QStringList &cells, bool header);

// Appends to the line without clearing it; the caller empties it between rows. The header flag is
// unused, since plain text has no way to mark a heading.
void textRow(QString *line, const QStringList &cells, bool)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            *line += u'\t';
        appendTextField(line, cells.at(i));
    }
    *line += QStringLiteral("\r\n");
}

void csvRow(QString *line, const QStringList &cells, bool)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            *line += u',';
        appendCsvField(line, cells.at(i));
    }
    *line += QStringLiteral("\r\n");
}

void htmlRow(QString *line, const QStringList &cells, bool header)
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    *line += QStringLiteral("<tr>");
    // Both places are filled by one arg() call, so a cell whose text contains %1 is not mistaken
    // for a place to fill.
    for (const QString &cell : cells)
        *line += QStringLiteral("<%1>%2</%1>").arg(tag, htmlField(cell));
    *line += QStringLiteral("</tr>\n");
}

// RTF has no table object: every row repeats its own cell definitions before its contents. The
// number after \cellx is the right edge of a cell measured from the left, not its width, so three
// columns give 1800, 3600 and 5400. The \plain in data rows switches off the bold that the heading
// row turned on.
void rtfRow(QString *line, const QStringList &cells, bool header)
{
    constexpr int cellWidth = 1800; // twips, an inch and a quarter
    *line += QStringLiteral("\\trowd\\trgaph60");
    for (qsizetype i = 1; i <= cells.size(); ++i)
        *line += QStringLiteral("\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx%1")
                     .arg(i * cellWidth);
    *line += header ? QStringLiteral("\\pard\\intbl\\b ") : QStringLiteral("\\pard\\intbl\\plain ");
    for (const QString &cell : cells) {
        appendRtfField(line, cell);
        *line += QStringLiteral("\\cell ");
    }
    *line += QStringLiteral("\\row\n");
}

// Every row of the table, those held first and then those read, one at a
// time; false, with the reason, when reading or writing failed.
bool forEachRow(const ExportTable &table, const std::function<bool(const QVariantList &)> &write,
                QString *reason)
{
    // A false from the writer stops the export at once, and no further rows are read.
    for (const QVariantList &values : table.rows)
        if (!write(values))
            return false;
    QVariantList values;
    // nextRow may be unset, in which case only the held rows are written. When it returns false,
    // an empty reason means the end of the data and a filled one means a read error.
    while (table.nextRow && table.nextRow(&values, reason)) {
        if (!write(values))
            return false;
        values.clear();
    }
    // Relies on the reason being empty when the function is called; a leftover text would turn a
    // complete export into a failure.
    return reason->isEmpty();
}

bool writeDocument(const ExportTable &table, int filterIndex, QIODevice *file, QString *reason)
{
    QByteArray start;
    RowWriter writeRow = nullptr;
    switch (filterIndex) {
    case TextFilter:
        start = ByteOrderMark;
        writeRow = textRow;
        break;
    case CsvFilter:
        start = ByteOrderMark;
        writeRow = csvRow;
        break;
    case HtmlFilter:
        start = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
                "<table border=\"1\">\n";
        writeRow = htmlRow;
        break;
    // Serves RTF. exportTable has already refused unknown indexes and sent workbooks elsewhere, so
    // nothing else arrives here.
    default:
        start = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 NanumGothic;}}\n";
        writeRow = rtfRow;
        break;
    }
    const auto put = [file, reason](const QByteArray &bytes) {
        // A short write counts as a failure too, not just an error result.
        if (file->write(bytes) == bytes.size())
            return true;
        *reason = file->errorString();
        return false;
    };
    QString line;
    writeRow(&line, table.titles, true);
    if (!put(start + line.toUtf8()))
        return false;
    QStringList cells;
    const bool rowsWritten = forEachRow(
        table,
        [&](const QVariantList &values) {
            cells.clear();
            // The titles decide the number of columns. A shorter row is padded with empty cells
            // and values beyond the last title are left out, so every row matches the heading.
            for (qsizetype column = 0; column < table.titles.size(); ++column)
                cells << (column < values.size() ? cellText(table, int(column), values.at(column))
                                                 : QString());
            line.resize(0); // keeps its capacity
            writeRow(&line, cells, false);
            return put(line.toUtf8());
        },
        reason);
    if (!rowsWritten)
        return false;
    // HTML and RTF need their opening tags or group closed; the two text formats simply end after
    // the last row.
    if (filterIndex == HtmlFilter)
        return put("</table>\n</body>\n</html>\n");
    if (filterIndex == RtfFilter)
        return put("}\n");
    return true;
}

} // namespace

QStringList app::exportFilterNames()
{
    QStringList names;
    for (const Format &format : Formats)
        names << QString::fromUtf8(format.filterName);
    return names;
}

QString app::exportExtension(int filterIndex)
{
    // Filter indexes start at 1, hence the minus one below. An index out of range gives an empty
    // string, which exportTable uses as its test for an unknown format.
    if (filterIndex < 1 || filterIndex > int(Formats.size()))
        return {};
    return QString::fromLatin1(Formats.at(filterIndex - 1).extension);
}

QString app::exportFileName(const QString &chosenName, int filterIndex)
{
    const QString extension = exportExtension(filterIndex);
    // Only the part after the last dot is compared, ignoring case. With the CSV filter REPORT.CSV
    // stays as it is, while report.2024 becomes report.2024.csv.
    if (QFileInfo(chosenName).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return chosenName;
    return chosenName + u'.' + extension;
}

bool app::exportTable(const ExportTable &table, int filterIndex, const QString &fileName, QString *error)
{
    if (exportExtension(filterIndex).isEmpty()) {
        *error = failure(fileName, QStringLiteral("알 수 없는 파일 형식입니다."));
        return false;
    }
    if (filterIndex == WorkbookFilter) {
        ExportWorkbook workbook(fileName);
        return workbook.addSheets(QStringLiteral("Sheet1"), table, ExcelSheetRows, error) &&
               workbook.finish(error);
    }
    QSaveFile file(fileName);
    QString reason;
    if (!file.open(QIODevice::WriteOnly)) {
        *error = failure(fileName, file.errorString());
        return false;
    }
    const bool written = writeDocument(table, filterIndex, &file, &reason);
    // The commit must be checked as well, since buffered data may fail to reach the disk only
    // then. In that case reason is still empty and the file's own error is reported.
    if (!written || !file.commit()) {
        file.cancelWriting();
        *error = failure(fileName, reason.isEmpty() ? file.errorString() : reason);
        return false;
    }
    return true;
}

struct app::ExportWorkbook::State
{
    QString fileName;
    QString partName; // the workbook while it is written
    QByteArray folder;
    lxw_workbook *workbook = nullptr;
    lxw_format *heading = nullptr;
    // A constructor cannot return an error, so the reason is kept here until addSheets or finish
    // reports it.
    QString startError;

    // The reason given, else that of libxlsxwriter's result.
    bool failed(lxw_error result, const QString &reason, QString *error) const
    {
        *error = failure(fileName, reason.isEmpty() ? QString::fromUtf8(lxw_strerror(result)) : reason);
        return false;
    }
};

app::ExportWorkbook::ExportWorkbook(const QString &fileName) : m_state(std::make_unique<State>())
{
    State &s = *m_state;
    s.fileName = fileName;
    const QFileInfo target(fileName);
    s.folder = QFile::encodeName(target.absolutePath());
    // Beside the target, so that the finished workbook is renamed, not copied, into place.
    QTemporaryFile part(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    // The file has to outlive this local object. From here on the ExportWorkbook destructor is
    // what removes it.
    part.setAutoRemove(false);
    if (!part.open()) {
        s.startError = part.errorString();
        return;
    }
    // Recorded before the workbook is started, so that the destructor also removes the file when
    // that start fails.
    s.partName = part.fileName();
    part.close();
    // Rows go to the sheets' files as they are written, so a large table needs little memory.
    lxw_workbook_options options{};
    // In this mode libxlsxwriter flushes a row once a later one begins, so cells must be written
    // row by row from the top. addSheets keeps to that order, titles first.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = s.folder.data();
    s.workbook = workbook_new_opt(QFile::encodeName(s.partName).constData(), &options);
    if (!s.workbook) {
        s.startError = QStringLiteral("libxlsxwriter could not start the workbook.");
        return;
    }
    s.heading = workbook_add_format(s.workbook);
    format_set_bold(s.heading);
}

app::ExportWorkbook::~ExportWorkbook()
{
    // Still set only if finish was never reached; the workbook is then freed without being
    // assembled.
    if (m_state->workbook)
        lxw_workbook_free(m_state->workbook);
    if (!m_state->partName.isEmpty())
        QFile::remove(m_state->partName);
}

// Writes the table to one or more sheets. sheetRows is the limit for a single sheet and includes
// the title row. A table without rows still gets one sheet with its titles.
bool app::ExportWorkbook::addSheets(const QString &name, const ExportTable &table, qint64 sheetRows,
                                    QString *error)
{
    State &s = *m_state;
    if (!s.workbook) {
        *error = failure(s.fileName, s.startError);
        return false;
    }
    lxw_worksheet *sheet = nullptr;
    // The last row written on the current sheet, counted from 0, where row 0 holds the titles.
    lxw_row_t sheetRow = 0;
    int sheetCount = 0;
    lxw_error result = LXW_NO_ERROR;
    QString reason;
    // A new sheet headed by the titles; the next row goes below them.
    const auto startSheet = [&] {
        ++sheetCount;
        const QString sheetName =
            sheetCount == 1 ? name : QStringLiteral("%1 (%2)").arg(name).arg(sheetCount);
        sheet = workbook_add_worksheet(s.workbook, sheetName.toUtf8().constData());
        // libxlsxwriter returns null for a name it refuses, such as a duplicate or one over 31
        // characters. There is no error code in that case, so the reason is set by hand.
        if (!sheet) {
            reason = QStringLiteral("시트를 만들 수 없습니다: %1").arg(sheetName);
            return false;
        }
        for (qsizetype column = 0; column < table.titles.size() && !result; ++column)
            result = worksheet_write_string(sheet, 0, lxw_col_t(column),
                                            table.titles.at(column).toUtf8().constData(), s.heading);
        sheetRow = 0;
        return !result;
    };
    bool written = startSheet();
    written =
        written && forEachRow(
                       table,
                       [&](const QVariantList &values) {
                           // With a limit of 3, rows 1 and 2 fill a sheet; then 2 + 1 reaches the
                           // limit and the next row opens a new one. Five rows of a table named
                           // Sheet1 thus go to Sheet1, Sheet1 (2) and Sheet1 (3).
                           if (qint64(sheetRow) + 1 >= sheetRows && !startSheet())
                               return false;
                           ++sheetRow;
                           for (qsizetype column = 0; column < table.titles.size() && !result; ++column) {
                               // value() gives an invalid QVariant past the end of a short row;
                               // that becomes empty text, and the cell is skipped.
                               const QVariant value = values.value(column);
                               const auto sheetColumn = lxw_col_t(column);
                               if (isNumber(table, int(column), value)) {
                                   result = worksheet_write_number(sheet, sheetRow, sheetColumn,
                                                                   value.toDouble(), nullptr);
                               } else {
                                   const QString text = cellText(table, int(column), value);
                                   if (!text.isEmpty())
                                       result = worksheet_write_string(sheet, sheetRow, sheetColumn,
                                                                       text.toUtf8().constData(), nullptr);
                               }
                           }
                           return !result;
                       },
                       &reason);
    if (!written)
        return s.failed(result, reason, error);
    return true;
}

bool app::ExportWorkbook::finish(QString *error)
{
    State &s = *m_state;
    if (!s.workbook) {
        *error = failure(s.fileName, s.startError);
        return false;
    }
    const lxw_error result = workbook_close(s.workbook);
    // workbook_close frees the workbook even when it fails, so the pointer is cleared before the
    // result is looked at. Otherwise the destructor would free it a second time.
    s.workbook = nullptr;
    if (result)
        return s.failed(result, {}, error);
    // The part was made readable by its owner only; a workbook is an ordinary file.
    const QFileInfo target(s.fileName);
    // Done before the rename, so that the file never appears under its final name with the
    // narrower permissions. A replaced file passes its own permissions on to the new one.
    QFile::setPermissions(s.partName, target.exists() ? target.permissions()
                                                      : QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadGroup | QFile::ReadOther);
    // rename() replaces an older file in one step.
    if (std::rename(QFile::encodeName(s.partName).constData(), QFile::encodeName(s.fileName).constData()) !=
        0) {
        *error = failure(s.fileName, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The part now bears the target's name, so the destructor has nothing left to remove. On the
    // failure paths above the name stays set and the part is deleted.
    s.partName.clear();
    return true;
}
