#pragma once

#include <QString>

namespace app {

// Everything is found relative to the application folder: the executable's
// folder, or the one given with --app-dir / KINETRUM_APP_DIR.
namespace AppFolders {
void setAppDir(const QString &dir);
// Without a trailing separator.
QString appDir();
QString appFile(const QString &name); // a file or folder of the application folder
QString settingsPath();               // Kinetrum.ini
QString defaultDataDir();             // Data
QString defaultBackupDir();           // Backup
// The photo folder of a data folder: a last folder named "Data" (any letter case)
// becomes "Images/" (/club/Data -> /club/Images/); any other path stays as it
// is, with a trailing separator.
QString photoFolderFor(const QString &dataDir);
// A member's photo file name: the member number and ".jpg". Characters that
// could lead out of the photo folder are written as %XX, so every number
// has its own file inside the folder.
QString photoFileName(const QString &gono);
} // namespace AppFolders

} // namespace app
