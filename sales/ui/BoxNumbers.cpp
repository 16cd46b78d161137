/*
 * Checks number boxes for a form, turning a refusal from numberFromBox into a warning and a focus
 * move, so callers only need to stop.
 */
#include "sales/ui/BoxNumbers.h"

#include "app/ui/Msg.h"
#include "sales/core/MoneyInput.h"

#include <QLineEdit>

using namespace app;

namespace sales {

std::optional<double> numberIn(QWidget *form, QLineEdit *box, const QString &label)
{
    // An empty box is stored empty, which counts as 0 in every total.
    if (box->text().trimmed().isEmpty())
        return 0.0;
    QString error;
    const std::optional<double> number = numberFromBox(box->text(), label, &error);
    // Tests for a missing value, not for zero: a typed "0" passes.
    if (!number) {
        Msg::warning(form, error);
        box->setFocus();
    }
    return number;
}

bool allNumbers(QWidget *form, const QList<std::pair<QLineEdit *, QString>> &boxes)
{
    for (const auto &[box, label] : boxes)
        if (!numberIn(form, box, label))
            return false;
    return true;
}

} // namespace sales
