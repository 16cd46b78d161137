/*
 * Handles typing and loss of focus; textEdited fires only for the user's own edits, so the setText
 * inside the handler does not call it again.
 */
#include "app/ui/JunoBox.h"

namespace app {

JunoBox::JunoBox(QWidget *parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.size() == 6) {
            setText(text + '-');
            setCursorPosition(7);
        }
    });
}

void JunoBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const JunoCheck check = CheckJuno(text());
    if (check.valid)
        emit validNumberLeft(check);
}

} // namespace app
