#pragma once

#include <QString>

#include <optional>

namespace app {
class DataTable;
class TSolarLunar;
} // namespace app

namespace sales {

// Orders the trainers by code and appends one numbered after the highest code.
bool appendTrainer(app::DataTable *trainers, QString *error);
// Saves the trainer being added or edited; a new one is numbered again when
// another desk took their code meanwhile.
bool saveTrainer(app::DataTable *trainers, QString *error);

// This year's birthday when the calendar choice changes: nothing unless the
// birth date is a date and the choice is "양" or "음".
std::optional<QString> trainerYearBirthday(const QString &birthDay, const QString &kind,
                                           app::TSolarLunar &converter);

} // namespace sales
