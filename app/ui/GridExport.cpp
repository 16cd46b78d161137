/*
 * Turns what a table view shows into titles and values and hands them to the file writer.
 * exportGrid() asks for the name and format first, so the grid is read in full only once the
 * operator has accepted the dialog. gridTable() takes the column order from the header and the
 * values from the model.
 */
#include "app/ui/GridExport.h"

#include "app/core/TableExport.h"
#include "app/ui/Msg.h"

#include <QDir>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableView>

namespace app {

namespace {

ExportTable gridTable(QTableView *grid)
{
    QAbstractItemModel *model = grid->model();
    // A query model reads its rows a block at a time; the file gets them all.
    while (model->canFetchMore({}))
        model->fetchMore({});
    QList<int> columns;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Columns the operator has dragged elsewhere keep their logical number, so walking the
        // visual positions gives the order on screen.
        const int column = header->logicalIndex(visual);
        if (!grid->isColumnHidden(column))
            columns << column;
    }
    ExportTable table;
    for (const int column : columns) {
        table.titles << model->headerData(column, Qt::Horizontal).toString();
        table.numeric << false;
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        QVariantList values;
        for (int i = 0; i < columns.size(); ++i) {
            const QVariant value = model->data(model->index(row, columns[i]), Qt::EditRole);
            const int type = value.typeId();
            // One number in any row marks the whole column numeric; a column without rows stays
            // false.
            if (type == QMetaType::Double || type == QMetaType::Int || type == QMetaType::LongLong)
                table.numeric[i] = true;
            values << value;
        }
        table.rows << values;
    }
    return table;
}

} // namespace

void exportGrid(QWidget *parent, QTableView *grid, const QString &proposedName)
{
    // Offered in the operator's documents, not wherever the program was started.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = (QDir(documents).exists() ? documents : QDir::homePath()) + '/' + proposedName;
    int filter = 0;
    if (!Msg::chooseSaveFile(parent, "저장", exportFilterNames(), &path, &filter))
        return;
    QString error;
    // The chooser counts filters from 0 and the export from 1: the first filter is passed as 1, to
    // the file name and the writer alike.
    if (!exportTable(gridTable(grid), filter + 1, exportFileName(path, filter + 1), &error))
        Msg::error(parent, error);
}

} // namespace app
