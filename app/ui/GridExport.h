#pragma once

#include <QString>

class QTableView;
class QWidget;

namespace app {

// "저장": every row of the grid, in its visible columns and with their titles,
// to a file the operator names (the dialog proposes proposedName, or no name),
// in the format of the filter chosen. Failures are told to the operator.
void exportGrid(QWidget *parent, QTableView *grid, const QString &proposedName);

} // namespace app
