/*
 * Writes a group of files in two passes: first every content into its own QSaveFile, then a commit
 * of each. No target is replaced until all contents have been written.
 */
#include "downloads/core/TargetFiles.h"

#include <QFileInfo>
#include <QSaveFile>

#include <memory>
#include <vector>

namespace downloads {

bool writeTargetFiles(const QList<TargetFile> &files, QString *error)
{
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const TargetFile &file : files) {
        auto save = std::make_unique<QSaveFile>(file.path);
        // A short write, as on a full disk, counts as a failure too.
        if (!save->open(QIODevice::WriteOnly) || save->write(file.bytes) != file.bytes.size()) {
            *error = QString("%1 파일을 쓸 수 없습니다.\r\r%2").arg(file.path, save->errorString());
            return false; // the temporary files go with their QSaveFile
        }
        if (file.executable)
            save->setPermissions(save->permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                 QFileDevice::ExeOther);
        written.push_back(std::move(save));
    }
    // Commits run in list order, so written[i] belongs to files[i], whose path the message names.
    for (size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit()) {
            *error =
                QString("%1 파일을 쓸 수 없습니다.\r\r%2").arg(files[int(i)].path, written[i]->errorString());
            return false;
        }
    }
    return true;
}

} // namespace downloads
