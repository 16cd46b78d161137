#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace members {

// Recomputes every member's admission status for the given day in one
// statement that writes only the statuses that change: general members
// "Anyall"; period members "True" while a registration covers the day; coupon
// members "True" while a use remains. Members of any other kind keep their
// status. Progress is told once, when the statement is done.
bool refreshMemberStatus(const QString &connectionName, const QDate &today,
                         const std::function<void(int done, int total)> &progress, QString *error);

} // namespace members
