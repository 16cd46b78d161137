/*
 * Draws a grabbed frame with the outline over it and turns mouse events into outline corners.
 * Widget points go through pictureCorner on the way in and areaRect on the way out, so the stored
 * outline stays in picture pixels.
 */
#include "members/ui/StillPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace members {

StillPicture::StillPicture(QWidget *parent) : QWidget(parent)
{
    setFixedSize(318, 238);
    setAccessibleName("캡쳐 화면");
    setCursor(Qt::CrossCursor);
}

void StillPicture::setPicture(const QImage &picture)
{
    // Corners kept from a picture of another size would mark a different part, so the outline
    // starts empty.
    if (picture.size() != m_picture.size())
        m_outline = {};
    m_picture = picture;
    update();
}

QPoint StillPicture::pictureAt(const QMouseEvent *event) const
{
    return pictureCorner(event->position().toPoint(), size(), m_picture.size());
}

void StillPicture::mousePressEvent(QMouseEvent *event)
{
    // Without a picture no drag begins, so the move and release handlers, which test isDragging(),
    // ignore what follows.
    if (m_picture.isNull() || event->button() != Qt::LeftButton)
        return;
    m_outline.press(pictureAt(event));
    update();
}

void StillPicture::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_outline.isDragging())
        return;
    m_outline.move(pictureAt(event));
    update();
}

void StillPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_outline.isDragging() || event->button() != Qt::LeftButton)
        return;
    // A plain click also gets here: press has cleared the old outline, and the listener then reads
    // 0 × 0.
    m_outline.release();
    emit outlineReleased();
}

void StillPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (m_picture.isNull())
        return;
    painter.drawImage(rect(), m_picture);
    if (!m_outline.hasRect())
        return;
    // Black dashes over a white line show on any picture.
    const QRectF outline =
        areaRect(m_outline.rect(), size(), m_picture.size()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(outline);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(outline);
}

} // namespace members
