#pragma once

#include <QString>

class QVariant;

namespace app {
class DataTable;
}

namespace members {

// The stored photo name as a path inside the photo folder; empty when there is none.
QString photoPath(const QString &photoFolder, const QString &imgpath);
// Stores a photo name (null for none) in the member's current row and posts
// it. On a refusal the row is left as it was and *error says why.
bool storePhotoName(app::DataTable *members, const QVariant &imgpath, QString *error);

} // namespace members
