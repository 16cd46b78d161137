/*
 * Fills a fixed, read-only table with texts from a static array and emits emoticonChosen with the
 * text of a clicked cell. The constructor does all the work, and nothing changes the cells
 * afterwards.
 */
#include "messaging/ui/EmoticonGrid.h"

#include <QHeaderView>

namespace messaging {

namespace {
// The size 11 by 5 is repeated in the QTableWidget constructor call, and the filling loops run to
// the widget's counts. Change both together, or the loops read past the array.
const char *const Emoticons[11][5] = {
    {"*^^*", "♡.♡", "@_@", "☞_☜", "ㅠ.ㅠ"},
    {"↖(^-^)↗", "*♥o♥*", "Θ_Θ", "(( > < ))", "q.p"},
    {"(*^ㅡ^*)", "(⌒.^)^ε^)", "~o~", "⊙.⊙", "T.T"},
    {"^____^", "^_~♥", "(g_g)", "(o).(o)", "`_`"},
    {"(*^▽^*)", "(^*^)kiss", "(-.-)Zz", "★.★", "(!_!)"},
    {"@[_]~~", "＼(`0`ㆀ)", "@_O", "┏(` `)┛", "@)-)-"},
    {"『", "』", "※", "☆", "★"},
    {"→", "←", "↑", "↓", "↔"},
    {"◁", "◀", "▷", "▶", "♡"},
    {"♥", "♧", "◈", "▣", "♨"},
    {"☏", "☎", "☜", "☞", ""},
};
}

EmoticonGrid::EmoticonGrid(QWidget *parent) : QTableWidget(11, 5, parent)
{
    setObjectName("AdvGrid1");
    setAccessibleName("이모티콘");
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setDefaultSectionSize(22);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column) {
            auto *cell = new QTableWidgetItem(QString::fromUtf8(Emoticons[row][column]));
            cell->setTextAlignment(Qt::AlignCenter);
            setItem(row, column, cell);
        }
    // Relies on the loops above having given each cell an item, as item() returns null for a cell
    // without one.
    connect(this, &QTableWidget::cellClicked, this,
            [this](int row, int column) { emit emoticonChosen(item(row, column)->text()); });
}

} // namespace messaging
