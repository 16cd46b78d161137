/*
 * Shows a camera's frames in a fixed area: the sink's signal stores the newest frame and asks for
 * a repaint, and painting converts it to an image.
 */
#include "members/ui/LivePicture.h"

#include <QImage>
#include <QPainter>
#include <QVideoSink>

namespace members {

LivePicture::LivePicture(QWidget *parent) : QWidget(parent), m_sink(new QVideoSink(this))
{
    setFixedSize(320, 240);
    setAccessibleName("카메라 화면");
    // With this as the context, a frame signalled from another thread is queued to the widget's
    // own.
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame;
        update();
    });
}

QImage LivePicture::currentImage() const
{
    return m_frame.toImage();
}

void LivePicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage frame = currentImage();
    // Before the first frame the area stays black.
    if (!frame.isNull())
        painter.drawImage(rect(), frame);
}

} // namespace members
