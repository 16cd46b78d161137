#pragma once

#include <QString>

#include <optional>

namespace sales {

// The amount, quantity and count boxes of the sales dialogs: a number once its
// thousands separators and surrounding blanks are gone, with a sign and
// decimals allowed. Nothing, with a message naming the box, otherwise.
std::optional<double> numberFromBox(const QString &text, const QString &box, QString *error);

// A time of day from 00:00 to 24:00 typed as H:MM or HH:MM, given back as it
// is stored, HH:MM. Minutes need both digits ("9:5" could mean 9:05 or 9:50).
std::optional<QString> timeFromBox(const QString &text, const QString &box, QString *error);

} // namespace sales
