#pragma once

#include <QString>

namespace members {

// A member's photo file name: the member number and ".jpg". Characters that
// could lead out of the photo folder are written as %XX, so every number
// has its own file inside the folder.
QString photoFileName(const QString &gono);
// The stored photo name as a path inside the photo folder; empty when there is none.
QString photoPath(const QString &photoFolder, const QString &imgpath);

} // namespace members
