#include "app/ui/TypedOverBox.h"

#include <QFocusEvent>

namespace app {

void TypedOverBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // Back from a menu or another window the clerk goes on where the box was left.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason)
        selectAll();
}

} // namespace app
