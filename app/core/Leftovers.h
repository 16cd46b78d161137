#pragma once

#include <QStringList>

namespace app {

// What a backup or an import ended before finishing leaves behind in these
// folders, removed: the hidden temporary archive and database copy of a
// backup (".2024-03-01.zip.AbC123", ".Kinetrum.db.AbC123") and the photo
// staging folder of an import (".kinetrum-import-photos-AbC123"). Only names
// of that shape are touched, never anything this program did not make.
// The caller holds the application folder's lock, so none is still in use.
void removeUnfinishedWork(const QStringList &folders);

} // namespace app
