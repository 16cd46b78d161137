#pragma once

#include "reports/core/ReportQuery.h"

#include <QList>
#include <QString>

// The runner's options turned into the viewer's report state: a column is
// named by its caption or its field, as the viewer shows it.
namespace ReportOptions {
// "--where FIELD:LOW:HIGH": the condition the viewer's "조건지정" would put.
bool putWhere(const QString &option, const QList<reports::ReportColumn> &columns, reports::ReportState &state,
              QString *error);
// "--sort FIELD[:asc|:desc]".
bool setSort(const QString &option, const QList<reports::ReportColumn> &columns, reports::ReportState &state,
             QString *error);
// A YYYY-MM-DD date that exists.
bool isDate(const QString &text);
} // namespace ReportOptions
