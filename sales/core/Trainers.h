#pragma once

#include <QString>

#include <optional>

class DataTable;
class TSolarLunar;

// Orders the trainers by code and appends one numbered after the highest code.
bool AppendTrainer(DataTable *trainers, QString *error);

// This year's birthday when the calendar choice changes: nothing unless the
// birth date is a date and the choice is "양" or "음".
std::optional<QString> TrainerYearBirthday(const QString &birthDay, const QString &kind,
                                           TSolarLunar &converter);
