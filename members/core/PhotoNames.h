#pragma once

#include <QString>

class QVariant;

namespace app {
class DataTable;
}

namespace members {

// A member's photo file name: the member number and ".jpg". Characters that
// could lead out of the photo folder are written as %XX, so every number
// has its own file inside the folder.
QString photoFileName(const QString &gono);
// The stored photo name as a path inside the photo folder; empty when there is none.
QString photoPath(const QString &photoFolder, const QString &imgpath);
// Stores a photo name (null for none) in the member's current row and posts
// it. On a refusal the row is left as it was and *error says why.
bool storePhotoName(app::DataTable *members, const QVariant &imgpath, QString *error);

} // namespace members
