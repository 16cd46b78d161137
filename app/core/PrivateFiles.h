#pragma once

#include <QString>

namespace app {

// The club's files are its members' personal data: only this account may
// read them. From now on every file this program writes is 0600 and every
// folder 0700, whatever the umask; and what an earlier run or an older
// program left readable to others is closed: the application folder, its
// settings files, the data, photo and backup folders with all they hold.
void keepClubFilesPrivate(const QString &dataFolder);

} // namespace app
