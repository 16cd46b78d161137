/*
 * Paints the start-up picture in a frameless window that stays on top, sized to the picture and
 * centred on the primary screen if there is one.
 */
#include "shell/TFrmSplash.h"

#include "app/ui/Pictures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace app;

namespace shell {

TFrmSplash::TFrmSplash()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_picture(splashPicture())
{
    resize(m_picture.size());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

void TFrmSplash::paintEvent(QPaintEvent *)
{
    QPainter(this).drawPixmap(rect(), m_picture);
}

} // namespace shell
