#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace app {

// The save dialog's formats by their filter index.
enum ExportFilter
{
    TextFilter = 1,
    CsvFilter,
    HtmlFilter,
    RtfFilter,
    WorkbookFilter
};

// The rows a grid shows, in its visible columns and their order.
struct ExportTable
{
    QStringList titles;
    QList<bool> numeric; // per column: written as a number where the value is one
    QList<QVariantList> rows;
    // Rows read while the file is written, after those above, so that a large
    // result is never held whole: each call fills one row and returns true,
    // or returns false at the end, with *error set when reading failed.
    std::function<bool(QVariantList *row, QString *error)> nextRow = {};
};

// The save dialog's choices; the position in the list plus one is the filter
// index that exportTable takes.
QStringList exportFilterNames();
// "txt", "csv", "htm", "rtf" or "xlsx"; empty outside 1..5.
QString exportExtension(int filterIndex);
// The chosen name with "." and the format's extension appended unless it
// already ends in that extension (whole extension, any case).
QString exportFileName(const QString &chosenName, int filterIndex);

// Writes the table to fileName in the format of the filter index. The file
// appears only complete: on any failure it is left as it was and the reason
// is in *error.
bool exportTable(const ExportTable &table, int filterIndex, const QString &fileName, QString *error);

// The most rows, heading included, that a sheet of Excel holds.
constexpr qint64 ExcelSheetRows = 1048576;

// A workbook of one or more sheets, each written as its rows are read, so that
// memory stays small whatever the size. It is made under a temporary name
// beside fileName and appears there only when finish() succeeds; otherwise
// nothing is left behind.
class ExportWorkbook
{
public:
    explicit ExportWorkbook(const QString &fileName);
    ~ExportWorkbook();
    ExportWorkbook(const ExportWorkbook &) = delete;
    ExportWorkbook &operator=(const ExportWorkbook &) = delete;

    // The table on the sheet `name`, headed by its titles; past sheetRows rows
    // it goes on to "name (2)", "name (3)", ..., each headed again. Numbers
    // are number cells, texts text cells, empty values no cell.
    bool addSheets(const QString &name, const ExportTable &table, qint64 sheetRows, QString *error);
    bool finish(QString *error);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace app
