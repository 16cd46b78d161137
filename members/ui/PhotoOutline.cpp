/*
 * Keeps the rectangle dragged over a picture and converts between the picture's coordinates and
 * those of the area showing it. press, move and release record two corners, from which rect(),
 * size() and cut() work out their answers.
 */
#include "members/ui/PhotoOutline.h"

#include <QImage>

namespace members {

void PhotoOutline::press(QPoint at)
{
    m_start = at;
    m_end = at;
    m_dragging = true;
    m_drawn = false;
}

void PhotoOutline::move(QPoint to)
{
    if (!m_dragging)
        return;
    m_end = to;
    m_drawn = true;
}

void PhotoOutline::release()
{
    m_dragging = false;
}

QRect PhotoOutline::rect() const
{
    if (!m_drawn)
        return {};
    // Pressed at (50, 40) and dragged to (10, 90), the rectangle starts at (10, 40) and measures
    // 40 × 50.
    const QPoint topLeft(qMin(m_start.x(), m_end.x()), qMin(m_start.y(), m_end.y()));
    return {topLeft, QSize(qAbs(m_end.x() - m_start.x()), qAbs(m_end.y() - m_start.y()))};
}

QSize PhotoOutline::size() const
{
    return m_drawn ? rect().size() : QSize(0, 0);
}

QImage PhotoOutline::cut(const QImage &picture) const
{
    // That 40 × 50 rectangle leaves 38 × 48 pixels; one 2 wide leaves none and gives a null image.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    if (!m_drawn || inside.isEmpty())
        return {};
    return picture.copy(inside);
}

QPoint pictureCorner(QPoint at, QSize area, QSize picture)
{
    if (area.isEmpty())
        return {};
    const int x = qRound(double(at.x()) * picture.width() / area.width());
    const int y = qRound(double(at.y()) * picture.height() / area.height());
    // The upper bound is the width itself, not width − 1, because corners lie between pixels.
    return {qBound(0, x, picture.width()), qBound(0, y, picture.height())};
}

QRectF areaRect(const QRect &pictureRect, QSize area, QSize picture)
{
    if (picture.isEmpty())
        return {};
    const double sx = double(area.width()) / picture.width();
    const double sy = double(area.height()) / picture.height();
    return {pictureRect.x() * sx, pictureRect.y() * sy, pictureRect.width() * sx, pictureRect.height() * sy};
}

} // namespace members
