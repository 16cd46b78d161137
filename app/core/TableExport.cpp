#include "app/core/TableExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <array>
#include <memory>

using namespace app;

namespace {

struct Format
{
    const char *filterName;
    const char *extension;
};

constexpr std::array<Format, 5> Formats{{
    {"Text files (*.txt)", "txt"},
    {"Comma separated values (*.csv)", "csv"},
    {"HTML file (*.htm)", "htm"},
    {"Rich Text Format (*.rtf)", "rtf"},
    {"Microsoft Excel Workbook (*.xlsx)", "xlsx"},
}};

enum FilterIndex
{
    TextIndex = 1,
    CsvIndex,
    HtmlIndex,
    RtfIndex,
    WorkbookIndex
};

// Excel and LibreOffice take UTF-8 text files for UTF-8 only with the mark.
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QString failure(const QString &fileName, const QString &reason)
{
    return QStringLiteral("파일을 저장할 수 없습니다: %1\n%2").arg(fileName, reason);
}

bool isNumber(const ExportTable &table, int column, const QVariant &value)
{
    if (column >= table.numeric.size() || !table.numeric.at(column) || value.isNull())
        return false;
    bool ok = false;
    value.toDouble(&ok);
    return ok;
}

// Numbers without thousands separators, so spreadsheets read them as numbers;
// dates in the YYYY-MM-DD form the desk shows.
QString cellText(const ExportTable &table, int column, const QVariant &value)
{
    if (value.isNull())
        return {};
    if (isNumber(table, column, value))
        return QString::number(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return value.toString();
}

QString csvField(const QString &text)
{
    static const QRegularExpression needsQuotes(QStringLiteral("[,\"\r\n]"));
    if (!text.contains(needsQuotes))
        return text;
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// A tab or line break inside a value would split its row or column.
QString textField(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\t\r\n]+"));
    QString flat = text;
    return flat.replace(separators, QStringLiteral(" "));
}

QString htmlField(const QString &text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    return escaped.replace(u'\n', QStringLiteral("<br>"));
}

QByteArray rtfField(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            out += '\\';
            out += char(unit);
        } else if (unit == u'\r') {
            continue;
        } else if (unit == u'\n') {
            out += "\\line ";
        } else if (unit == u'\t') {
            out += "\\tab ";
        } else if (unit < 0x80) {
            out += char(unit);
        } else {
            // RTF takes a signed 16-bit number; characters past the BMP go as their two halves.
            out += "\\u" + QByteArray::number(static_cast<qint16>(unit)) + '?';
        }
    }
    return out;
}

using RowWriter = QByteArray (*)(const QStringList &cells, bool header);

QByteArray textRow(const QStringList &cells, bool)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields << textField(cell);
    return fields.join(u'\t').toUtf8() + "\r\n";
}

QByteArray csvRow(const QStringList &cells, bool)
{
    QStringList fields;
    for (const QString &cell : cells)
        fields << csvField(cell);
    return fields.join(u',').toUtf8() + "\r\n";
}

QByteArray htmlRow(const QStringList &cells, bool header)
{
    const QString tag = header ? QStringLiteral("th") : QStringLiteral("td");
    QString row = QStringLiteral("<tr>");
    for (const QString &cell : cells)
        row += QStringLiteral("<%1>%2</%1>").arg(tag, htmlField(cell));
    return (row + QStringLiteral("</tr>\n")).toUtf8();
}

QByteArray rtfRow(const QStringList &cells, bool header)
{
    constexpr int cellWidth = 1800; // twips, an inch and a quarter
    QByteArray row = "\\trowd\\trgaph60";
    for (qsizetype i = 1; i <= cells.size(); ++i)
        row += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
               QByteArray::number(i * cellWidth);
    row += header ? "\\pard\\intbl\\b " : "\\pard\\intbl\\plain ";
    for (const QString &cell : cells)
        row += rtfField(cell) + "\\cell ";
    return row + "\\row\n";
}

QByteArray document(const ExportTable &table, int filterIndex)
{
    QByteArray out;
    RowWriter writeRow = nullptr;
    switch (filterIndex) {
    case TextIndex:
        out = ByteOrderMark;
        writeRow = textRow;
        break;
    case CsvIndex:
        out = ByteOrderMark;
        writeRow = csvRow;
        break;
    case HtmlIndex:
        out = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n</head>\n<body>\n"
              "<table border=\"1\">\n";
        writeRow = htmlRow;
        break;
    default:
        out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset129 NanumGothic;}}\n";
        writeRow = rtfRow;
        break;
    }
    out += writeRow(table.titles, true);
    for (const QVariantList &values : table.rows) {
        QStringList cells;
        for (qsizetype column = 0; column < table.titles.size(); ++column)
            cells << cellText(table, int(column), values.value(column));
        out += writeRow(cells, false);
    }
    if (filterIndex == HtmlIndex)
        out += "</table>\n</body>\n</html>\n";
    else if (filterIndex == RtfIndex)
        out += "}\n";
    return out;
}

struct WorkbookCloser
{
    void operator()(lxw_workbook *workbook) const { workbook_close(workbook); }
};

bool writeWorkbook(const ExportTable &table, const QString &path, QString *reason)
{
    std::unique_ptr<lxw_workbook, WorkbookCloser> workbook(workbook_new(QFile::encodeName(path).constData()));
    lxw_worksheet *sheet = workbook ? workbook_add_worksheet(workbook.get(), nullptr) : nullptr;
    if (!sheet) {
        *reason = QStringLiteral("libxlsxwriter could not start the workbook.");
        return false;
    }
    lxw_format *bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    lxw_error result = LXW_NO_ERROR;
    for (qsizetype column = 0; column < table.titles.size() && !result; ++column)
        result = worksheet_write_string(sheet, 0, lxw_col_t(column),
                                        table.titles.at(column).toUtf8().constData(), bold);
    for (qsizetype row = 0; row < table.rows.size() && !result; ++row) {
        const QVariantList &values = table.rows.at(row);
        const auto sheetRow = lxw_row_t(row + 1);
        for (qsizetype column = 0; column < table.titles.size() && !result; ++column) {
            const QVariant value = values.value(column);
            const auto sheetColumn = lxw_col_t(column);
            if (isNumber(table, int(column), value)) {
                result = worksheet_write_number(sheet, sheetRow, sheetColumn, value.toDouble(), nullptr);
            } else {
                const QString text = cellText(table, int(column), value);
                if (!text.isEmpty())
                    result = worksheet_write_string(sheet, sheetRow, sheetColumn, text.toUtf8().constData(),
                                                    nullptr);
            }
        }
    }
    if (!result)
        result = workbook_close(workbook.release());
    if (result) {
        *reason = QString::fromUtf8(lxw_strerror(result));
        return false;
    }
    return true;
}

bool workbookBytes(const ExportTable &table, QByteArray *bytes, QString *reason)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *reason = folder.errorString();
        return false;
    }
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    if (!writeWorkbook(table, path, reason))
        return false;
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly)) {
        *reason = written.errorString();
        return false;
    }
    *bytes = written.readAll();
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
    if (filterIndex < 1 || filterIndex > int(Formats.size()))
        return {};
    return QString::fromLatin1(Formats.at(filterIndex - 1).extension);
}

QString app::exportFileName(const QString &chosenName, int filterIndex)
{
    const QString extension = exportExtension(filterIndex);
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
    QByteArray bytes;
    QString reason;
    if (filterIndex == WorkbookIndex) {
        if (!workbookBytes(table, &bytes, &reason)) {
            *error = failure(fileName, reason);
            return false;
        }
    } else {
        bytes = document(table, filterIndex);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = failure(fileName, file.errorString());
        return false;
    }
    return true;
}
