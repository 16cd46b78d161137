#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

class QLineEdit;
class QWidget;

namespace sales {

// The number a box of a form holds, 0 for an empty one; nothing, after telling
// the operator which box holds no number and putting the focus there.
std::optional<double> numberIn(QWidget *form, QLineEdit *box, const QString &label);

// Every box of the list holds a number; the first that does not is reported as above.
bool allNumbers(QWidget *form, const QList<std::pair<QLineEdit *, QString>> &boxes);

} // namespace sales
