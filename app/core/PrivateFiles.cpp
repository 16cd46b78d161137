#include "app/core/PrivateFiles.h"

#include "app/core/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace app {

namespace {

// The group's and others' rights taken away; a symbolic link is never followed.
void closeToOthers(const QString &path, bool withContents)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat status
    {
    };
    if (::lstat(name.constData(), &status) != 0 || S_ISLNK(status.st_mode))
        return;
    if ((status.st_mode & 077) != 0)
        ::chmod(name.constData(), status.st_mode & 07700);
    if (!withContents || !S_ISDIR(status.st_mode))
        return;
    for (const QString &entry :
         QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        closeToOthers(path + '/' + entry, true);
}

} // namespace

void keepClubFilesPrivate(const QString &dataFolder)
{
    ::umask(077);
    const QString appDir = AppFolders::appDir();
    // The program's own folder (a build folder, say) keeps its rights; only the club's files are closed
    // there.
    if (QDir(appDir) != QDir(QCoreApplication::applicationDirPath()))
        closeToOthers(appDir, false);
    for (const char *settings : {"Kinetrum.ini", "Aliases.ini", "SaleInfo.ini"})
        closeToOthers(AppFolders::appFile(settings), false);
    for (const QString &folder :
         {dataFolder, AppFolders::photoFolderFor(dataFolder), AppFolders::defaultBackupDir()})
        closeToOthers(QDir::cleanPath(folder), true);
}

} // namespace app
