#pragma once

#include <QSet>
#include <QString>

class QTableView;

namespace reports {

class StatementModel;

// A report's column layout in Kinetrum.ini: section "A" + the report's title,
// one key "DBGrid." + field name per column holding seven numbers: position,
// width, sort marker (0 none, 1 ascending, 2 descending), visibility, sort
// index, drop-down rows, drop-down width. A grid has no drop-downs; their
// numbers are kept as the file had them. Columns in noColumn (the fields a
// report hides) are neither saved nor shown.
void saveReportLayout(const QString &title, const QTableView *grid, const StatementModel *model,
                      const QSet<int> &noColumn);
// Nothing changes when the file or the section is missing; the file is never created here.
void restoreReportLayout(const QString &title, QTableView *grid, const StatementModel *model,
                         const QSet<int> &noColumn);

} // namespace reports
