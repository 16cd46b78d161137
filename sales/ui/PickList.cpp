#include "sales/ui/PickList.h"

#include "app/core/DataTable.h"
#include "app/ui/KeyboardFilter.h"

#include <QFocusEvent>

using namespace app;

namespace sales {

PickList::PickList(DataSource *source, QWidget *dialog, const std::function<void()> &picked)
    : DataGrid(dialog)
{
    setDataSource(source);
    hide();
    KeyboardFilter::installListKeys(this, {.edit = picked, .close = [this] { hideToBox(); }});
    connect(this, &QAbstractItemView::doubleClicked, this, picked);
}

void PickList::showUnder(QWidget *box)
{
    m_box = box;
    // Another desk may have added rows since the list was last read.
    table()->refresh();
    QWidget *dialog = parentWidget();
    QRect area(box->mapTo(dialog, QPoint(0, box->height())), QSize(std::max(box->width(), 360), 180));
    area.moveRight(std::min(area.right(), dialog->rect().right()));
    area.moveBottom(std::min(area.bottom(), dialog->rect().bottom()));
    setGeometry(area);
    raise();
    show();
    setFocus();
}

void PickList::hideToBox()
{
    hide();
    if (m_box)
        m_box->setFocus();
}

void PickList::focusOutEvent(QFocusEvent *event)
{
    DataGrid::focusOutEvent(event);
    // A message box or menu coming up does not leave the list.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        hide();
}

} // namespace sales
