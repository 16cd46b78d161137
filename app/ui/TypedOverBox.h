#pragma once

#include <QLineEdit>

namespace app {

// A box for a number, an amount or a date: when the keyboard or a pick brings
// the focus to it, its whole text is selected, so what the clerk types
// replaces it ("1" and a typed 2 make 2, not 12). A click places the cursor.
class TypedOverBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override;
};

} // namespace app
