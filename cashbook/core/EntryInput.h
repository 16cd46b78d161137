#pragma once

#include "cashbook/core/CashBook.h"

#include <optional>

namespace cashbook {

// The boxes of the entry and edit dialogs, as typed.
struct EntryBoxes
{
    QString date;
    QString code;
    QString name;
    QString text;
    QString income;
    QString expense;
};

// The entry the boxes describe: the date must be a date, each amount a number
// (empty is 0). Nothing, with a message naming the box, otherwise.
std::optional<Entry> entryFromBoxes(const EntryBoxes &boxes, QString *error);

} // namespace cashbook
