/*
 * Sweeps each given folder, but not its subfolders, and deletes files and directories whose whole
 * name matches the pattern for their kind.
 */
#include "app/core/Leftovers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace app {

void removeUnfinishedWork(const QStringList &folders)
{
    // The temporary names of writeDataArchive and of the legacy import's photo staging.
    static const QRegularExpression unfinishedFile(
        "^\\.(.+\\.zip|Kinetrum\\.db|Kinetrum\\.pgdump)\\.[A-Za-z0-9]{6}$");
    static const QRegularExpression unfinishedFolder("^\\.kinetrum-import-photos-[A-Za-z0-9]{6}$");
    QStringList seen;
    for (const QString &folder : folders) {
        const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
        // QDir would take an empty path as the current directory, so it is skipped. Comparing
        // cleaned absolute paths makes "Data" and "Data/." one folder, swept once.
        if (folder.isEmpty() || seen.contains(path))
            continue;
        seen << path;
        for (const QFileInfo &entry :
             QDir(path).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
            // isFile() and isDir() answer for a link's target, so links are passed over before
            // either is asked.
            if (entry.isSymLink())
                continue;
            if (entry.isFile() && unfinishedFile.match(entry.fileName()).hasMatch())
                QFile::remove(entry.filePath());
            else if (entry.isDir() && unfinishedFolder.match(entry.fileName()).hasMatch())
                QDir(entry.filePath()).removeRecursively();
        }
    }
}

} // namespace app
