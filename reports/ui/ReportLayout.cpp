/*
 * Keeps a report's column layout between sessions in the settings file. Saving reads the grid's
 * header and writes one line of numbers per column; restoring parses them and applies position,
 * width and visibility, but not the sort marker. Both leave out the columns in noColumn and find a
 * column by its field name, so the model must be open when they run.
 */
#include "reports/ui/ReportLayout.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "reports/ui/StatementModel.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

using namespace app;

namespace reports {

namespace {

// Indexes into the numbers of a key, in the order they stand in the file. Changing the order would
// misread layouts already saved.
enum Part
{
    Position,
    Width,
    SortMarker,
    Visible,
    SortIndex,
    DropDownRows,
    DropDownWidth,
    PartCount
};

QString section(const QString &title)
{
    return "A" + title;
}

// Bound to the field name, not the column number, so a layout still fits when a report's fields
// change places.
QString key(const StatementModel *model, int column)
{
    return "DBGrid." + model->record().fieldName(column);
}

// The seven numbers of a key; empty when the value is not seven integers.
QList<int> parts(const QString &value)
{
    const QStringList texts = value.split(',');
    // A value with too few or too many numbers counts as no layout at all, so callers can index
    // the list by Part once it is not empty.
    if (texts.size() != PartCount)
        return {};
    QList<int> numbers;
    for (const QString &text : texts) {
        bool ok = false;
        numbers << text.trimmed().toInt(&ok);
        if (!ok)
            return {};
    }
    return numbers;
}

} // namespace

void saveReportLayout(const QString &title, const QTableView *grid, const StatementModel *model,
                      const QSet<int> &noColumn)
{
    IniFile ini(AppFolders::settingsPath());
    const QHeaderView *header = grid->horizontalHeader();
    for (int column = 0; column < model->columnCount(); ++column) {
        if (noColumn.contains(column))
            continue;
        // Read back first because the drop-down numbers have no source in the grid; without an old
        // value they become 7 and 0.
        const QList<int> old = parts(ini.readString(section(title), key(model, column)));
        const bool sorted = header->isSortIndicatorShown() && header->sortIndicatorSection() == column;
        const int marker = !sorted ? 0 : header->sortIndicatorOrder() == Qt::AscendingOrder ? 1 : 2;
        // A visible column in third place, 120 wide and sorted ascending, is written as
        // 2,120,1,1,1,7,0.
        const QList<int> numbers{header->visualIndex(column),
                                 header->sectionSize(column),
                                 marker,
                                 grid->isColumnHidden(column) ? 0 : 1,
                                 sorted ? 1 : 0,
                                 old.isEmpty() ? 7 : old[DropDownRows],
                                 old.isEmpty() ? 0 : old[DropDownWidth]};
        QStringList texts;
        for (const int number : numbers)
            texts << QString::number(number);
        ini.writeString(section(title), key(model, column), texts.join(','));
    }
    ini.save();
}

void restoreReportLayout(const QString &title, QTableView *grid, const StatementModel *model,
                         const QSet<int> &noColumn)
{
    const IniFile ini(AppFolders::settingsPath());
    if (!ini.exists())
        return;
    QHeaderView *header = grid->horizontalHeader();
    QList<std::pair<int, int>> order; // position, column; a column without a key keeps its own
    for (int column = 0; column < model->columnCount(); ++column) {
        const QList<int> numbers = noColumn.contains(column)
                                       ? QList<int>()
                                       : parts(ini.readString(section(title), key(model, column)));
        // Columns without a usable key still join the list at their present place, so that the
        // moves below cover the whole header.
        order << std::pair{numbers.isEmpty() ? header->visualIndex(column) : numbers[Position], column};
        if (numbers.isEmpty())
            continue;
        // A hidden column reports a size of 0 and is saved so; it keeps its present width instead
        // of coming back with none.
        if (numbers[Width] > 0)
            grid->setColumnWidth(column, numbers[Width]);
        grid->setColumnHidden(column, numbers[Visible] == 0);
    }
    // Equal positions can meet, say a saved 3 and a keyless column standing at 3; the stable sort
    // then leaves them in model order.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Placed left to right, each move shifts only the columns not yet placed.
    for (int i = 0; i < order.size(); ++i)
        header->moveSection(header->visualIndex(order[i].second), i);
}

} // namespace reports
