/*
 * Saves, converts and deletes the JPEG files that hold members' photos. Both savers pass a writing
 * function to one helper built on QSaveFile, so the target is replaced only once the whole picture
 * is written. A chosen file is read into memory and decoded first, and nothing is written when
 * that fails.
 */
#include "members/ui/MemberPhotoFile.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <functional>

namespace members {

namespace {
bool replaceWhole(const QString &target, const std::function<bool(QIODevice *)> &write, QString *error)
{
    QSaveFile out(target);
    // The conditions run left to right and stop at the first failure. Without commit() QSaveFile
    // drops its temporary file and the target keeps its old content.
    if (!out.open(QIODevice::WriteOnly) || !write(&out) || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}
} // namespace

PhotoSave saveMemberPhoto(const QString &source, const QString &target, QString *error)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return PhotoSave::Damaged;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray kind = QImageReader::imageFormat(&buffer);
    if (kind != "jpeg" && kind != "bmp")
        return PhotoSave::NotBmpOrJpeg;
    buffer.seek(0);
    QImageReader reader(&buffer, kind);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        *error = reader.errorString();
        return PhotoSave::Damaged;
    }
    const bool written = replaceWhole(
        target,
        [&](QIODevice *out) {
            // A JPEG's own bytes are written, so it is not compressed a second time; the decoded
            // picture then served only as a test.
            return kind == "jpeg" ? out->write(bytes) == bytes.size() : picture.save(out, "JPG");
        },
        error);
    return written ? PhotoSave::Saved : PhotoSave::WriteFailed;
}

bool saveMemberPicture(const QImage &picture, const QString &target, QString *error)
{
    return replaceWhole(
        target, [&](QIODevice *out) { return picture.save(out, "JPG"); }, error);
}

bool removeMemberPhoto(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists() || file.remove())
        return true;
    *error = file.errorString();
    return false;
}

} // namespace members
