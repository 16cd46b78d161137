/*
 * Supplies the pictures for the screens. The splash and background pictures come from the pic
 * folder if a file loads, and otherwise are painted as a colour gradient with a title; the login
 * and archive pictures are always painted. A null pixmap is the signal between the two steps.
 */
#include "app/ui/Pictures.h"

#include "app/core/AppFolders.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>

namespace app {

namespace {
QPixmap painted(QSize size, const QColor &top, const QColor &bottom, const QString &title, int titleSize)
{
    QPixmap picture(size);
    QPainter p(&picture);
    // Both x values are 0, so the colour changes only from top to bottom.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(picture.rect(), gradient);
    // An alpha of 230 out of 255 makes the white about 90% opaque.
    p.setPen(QColor(255, 255, 255, 230));
    QFont font("굴림", titleSize, QFont::Bold);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, title);
    return picture;
}

QPixmap fromPicFolder(const QString &name)
{
    const QString path = AppFolders::appFile("pic/" + name);
    QPixmap picture;
    // A file that exists but cannot be decoded also leaves the pixmap null, so callers fall back
    // to the painted picture.
    if (QFileInfo::exists(path))
        picture.load(path);
    return picture;
}
} // namespace

QPixmap splashPicture()
{
    const QPixmap file = fromPicFolder("splash.jpg");
    return file.isNull() ? painted({480, 300}, QColor(24, 72, 128), QColor(12, 36, 64), "키네트럼", 32)
                         : file;
}

QPixmap backgroundPicture()
{
    const QPixmap file = fromPicFolder("main.jpg");
    return file.isNull() ? painted({1280, 800}, QColor(70, 110, 150), QColor(20, 40, 70), "키네트럼", 48)
                         : file;
}

QPixmap loginPicture()
{
    return painted({360, 200}, QColor(40, 90, 140), QColor(16, 40, 70), QString(), 12);
}

QPixmap archivePicture()
{
    return painted({140, 300}, QColor(40, 90, 140), QColor(16, 40, 70), "DATA", 18);
}

} // namespace app
