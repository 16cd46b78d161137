#pragma once

#include <QPixmap>
#include <QString>

// A picture of the pic folder when it is there, otherwise the built-in one.
QPixmap SplashPicture();
QPixmap BackgroundPicture();
QPixmap LoginPicture();
