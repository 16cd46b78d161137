#pragma once

#include "app/ui/TypedOverBox.h"

namespace app {

// A box for an amount of money, right-aligned. Its thousands separators go
// while the number is edited and come back when the box is left. It takes only
// an optional leading minus, digits, separators and one decimal point, whether
// typed or pasted; anything else is refused whole.
class MoneyBox : public TypedOverBox
{
    Q_OBJECT
public:
    explicit MoneyBox(QWidget *parent = nullptr);

    // Every decimal the value has is shown; nothing is rounded.
    void setValue(double value);
    // The text without separators: the number as it is stored.
    QString number() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace app
