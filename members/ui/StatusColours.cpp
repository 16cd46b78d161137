/*
 * Colours a grid row's text by the status in one fixed column.
 */
#include "members/ui/StatusColours.h"

namespace members {

void StatusColours::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The status is read from the row's status column whichever cell is being drawn, so the whole
    // row gets one colour.
    const QString status = index.siblingAtColumn(m_statusColumn).data(Qt::EditRole).toString();
    QColor colour;
    if (status == "False")
        colour = Qt::red;
    else if (status == "Anyall")
        colour = Qt::blue;
    if (colour.isValid()) {
        option->palette.setColor(QPalette::Text, colour);
        option->palette.setColor(QPalette::HighlightedText, colour.lighter(160));
    }
}

} // namespace members
