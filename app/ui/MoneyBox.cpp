#include "app/ui/MoneyBox.h"

#include "app/core/Amounts.h"
#include "app/core/TextRules.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace app {

MoneyBox::MoneyBox(QWidget *parent) : TypedOverBox(parent)
{
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(QRegularExpression("-?[0-9,]*\\.?[0-9]*"), this));
}

void MoneyBox::setValue(double value)
{
    const QString shown = formatAmountExact(value);
    setText(hasFocus() ? StripText(shown, ",") : shown);
}

QString MoneyBox::number() const
{
    return StripText(text().trimmed(), ",");
}

void MoneyBox::focusInEvent(QFocusEvent *event)
{
    // Before the base class, which selects the whole text when tabbed into.
    if (text().contains(','))
        setText(number());
    TypedOverBox::focusInEvent(event);
}

void MoneyBox::focusOutEvent(QFocusEvent *event)
{
    TypedOverBox::focusOutEvent(event);
    // A context menu or another window coming up does not leave the box.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    bool ok = false;
    const double value = number().toDouble(&ok);
    if (ok)
        setText(formatAmountExact(value));
}

} // namespace app
