#pragma once

#include <QString>

namespace members {

// Gives the member a new number, carried into every row of theirs, their
// locker and their photo file, in one transaction. The photo is renamed just
// before the commit and renamed back when the commit fails, so a failure
// leaves rows and photo as they were. An empty or used number is refused.
bool renumberMember(const QString &connectionName, qint64 memberKey, const QString &newGono,
                    const QString &photoFolder, QString *error);

} // namespace members
