/*
 * Shows protocol lines in a list whose colours come from the text alone. addSent and addReceived
 * put a direction mark before each line and pass it to addLine; when painting, the delegate reads
 * the mark back through isSentLine. Changing a mark therefore changes the colours too.
 */
#include "downloads/ui/ProtocolLog.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace downloads {

namespace {
class LineDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data().toString();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, selected ? QColor(10, 95, 137) : option.palette.base().color());
        // "->> GET" has ">>" at positions 1 and 2 and turns red; "<<- 200" has "<-" there and
        // turns blue, as do status lines without a mark.
        painter->setPen(selected                        ? QColor(Qt::white)
                        : ProtocolLog::isSentLine(text) ? QColor(Qt::red)
                                                        : QColor(Qt::blue));
        painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }
};
} // namespace

ProtocolLog::ProtocolLog(QWidget *parent) : QListWidget(parent)
{
    setObjectName("DebugListBox");
    setAccessibleName("통신 기록");
    // The view does not take ownership of a delegate; the parent given here deletes it.
    setItemDelegate(new LineDelegate(this));
}

void ProtocolLog::addLine(const QString &text)
{
    addItem(text);
    setCurrentRow(count() - 1);
}

void ProtocolLog::addSent(const QStringList &lines)
{
    for (const QString &line : lines)
        addLine("->> " + line);
}

void ProtocolLog::addReceived(const QStringList &lines)
{
    for (const QString &line : lines)
        addLine("<<- " + line);
}

} // namespace downloads
