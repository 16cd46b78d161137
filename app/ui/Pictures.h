#pragma once

#include <QPixmap>
#include <QString>

namespace app {

// A picture of the pic folder when it is there, otherwise the built-in one.
QPixmap splashPicture();
QPixmap backgroundPicture();
QPixmap loginPicture();
QPixmap archivePicture(); // the left side of the backup and restore screens

} // namespace app
