#pragma once

#include <QString>

class QImage;

namespace members {

// Puts a picture file into the photo folder as a JPEG. The kind is read from
// the file's content, not its name: a JPEG is kept as it is, a bitmap is
// converted, anything else is refused. Nothing is written unless the picture reads.
enum class PhotoSave
{
    Saved,
    NotBmpOrJpeg,
    Damaged,
    WriteFailed
};
PhotoSave saveMemberPhoto(const QString &source, const QString &target, QString *error);
// Writes a picture to the photo file as a JPEG. The file is replaced whole or
// not at all: on a failure an older photo stays as it was and *error says why.
bool saveMemberPicture(const QImage &picture, const QString &target, QString *error);

// Removes a member's photo file. True when no file is left at the path; otherwise false with the reason.
bool removeMemberPhoto(const QString &path, QString *error);

} // namespace members
