#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace app {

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

} // namespace app
