#pragma once

#include "app/core/TableExport.h"

#include <QString>

#include <functional>

namespace app {

// The club's whole data taken out: every described table the database holds,
// its described fields in their order, headed by the field names.
namespace DataExport {

// The share of all rows written so far and the table being written; an empty
// table name once every row is written and the file is being finished.
using Progress = std::function<void(int percent, const QString &table)>;

struct Summary
{
    int tables = 0;
    qint64 rows = 0;
};

// One workbook, a sheet per table named by its SQL name, which a table longer
// than sheetRows (heading included) continues on "Visit (2)", "Visit (3)", ...
// The file appears only complete; an older one is replaced.
bool toWorkbook(const QString &connection, const QString &fileName, const Progress &progress,
                Summary *summary, QString *error, qint64 sheetRows = ExcelSheetRows);

// A "<Table>.csv" per table (UTF-8 with a byte order mark, RFC 4180) in
// folder, which must be new or empty: the files are written in a sibling
// folder that takes its place only when all were written.
bool toCsvFolder(const QString &connection, const QString &folder, const Progress &progress, Summary *summary,
                 QString *error);

} // namespace DataExport

} // namespace app
