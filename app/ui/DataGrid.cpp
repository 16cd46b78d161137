/*
 * Keeps a table view and a DataTable's current row in step, in both directions. A row chosen in
 * the grid moves the table, and a move or a model reset selects the table's row in the grid.
 * m_syncing marks the second direction, so a selection made by the code is not sent back as a
 * move. setDataSource must come before the other calls that use the source.
 */
#include "app/ui/DataGrid.h"

#include "app/core/DataSource.h"
#include "app/core/DataTable.h"

#include <QHeaderView>

namespace app {

DataGrid::DataGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setTabKeyNavigation(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

DataTable *DataGrid::table() const
{
    // Null until a source is set.
    return m_source ? m_source->table() : nullptr;
}

void DataGrid::setDataSource(DataSource *source)
{
    m_source = source;
    setModel(source);
    applyHiddenColumns();
    // Connected after setModel, so the view's own reset, which drops the selection, runs before
    // followTable selects the row again.
    connect(source, &QAbstractItemModel::modelReset, this, &DataGrid::followTable);
    connect(source->table(), &DataTable::currentChanged, this, &DataGrid::followTable);
    // setModel gives the view a new selection model, so this connection has to follow it. Outside
    // Browse the table is not moved, and a row being edited or appended stays its current one.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (!m_syncing && current.isValid() && table()->state() == DataTable::State::Browse)
                    table()->moveTo(current.row());
            });
    followTable();
}

void DataGrid::applyHiddenColumns()
{
    for (int c = 0; c < m_source->columnCount(); ++c)
        setColumnHidden(c, m_source->isHiddenColumn(c));
}

void DataGrid::showFields(const QStringList &fields)
{
    for (int c = 0; c < m_source->columnCount(); ++c)
        setColumnHidden(c, true);
    for (int i = 0; i < fields.size(); ++i) {
        // A name the source lacks is skipped.
        const int column = m_source->columnOf(fields[i]);
        if (column < 0)
            continue;
        setColumnHidden(column, false);
        // The visual index is asked for afresh each time because earlier moves shift the sections.
        // With columns A, B, C and fields C, A, C moves from 2 to 0, which pushes A to 1, where it
        // already belongs.
        horizontalHeader()->moveSection(horizontalHeader()->visualIndex(column), i);
    }
}

void DataGrid::followTable()
{
    const int row = table()->recNo();
    // Negative means there is no row to select. An equal row needs nothing, which also ends the
    // round trip after the operator's own click.
    if (row < 0 || row == currentIndex().row())
        return;
    m_syncing = true;
    // The leftmost column in view becomes current, so following the table does not scroll the grid
    // sideways; logicalIndexAt gives -1 when there is no section, hence the floor of 0.
    const int column = std::max(0, horizontalHeader()->logicalIndexAt(0));
    selectionModel()->setCurrentIndex(m_source->index(row, column),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_syncing = false;
}

} // namespace app
