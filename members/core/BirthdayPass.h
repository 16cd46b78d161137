#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace members {

// Recomputes every member's birthday of this year and age in one transaction.
// One converter serves the whole pass, its leap flag starting clear and
// carrying over from one member to the next. Members without a usable birth
// date are left as they are.
bool recalculateBirthdays(const QString &connectionName, const QDate &today,
                          const std::function<void(int done, int total)> &progress, QString *error);

} // namespace members
