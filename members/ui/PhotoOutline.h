#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QImage;

namespace members {

// The part of a grabbed picture the operator outlines with the mouse. Corners
// lie on the lines between pixels, in the picture's own coordinates: a
// rectangle from (x1, y1) to (x2, y2) covers the pixels x1 … x2 − 1 and
// y1 … y2 − 1, and its outline runs along the outermost of them.
class PhotoOutline
{
public:
    // Starts a new outline; one already drawn is forgotten.
    void press(QPoint at);
    // Extends the outline being dragged to the point.
    void move(QPoint to);
    // Ends the drag; the outline stays as drawn.
    void release();

    bool isDragging() const { return m_dragging; }
    // Whether a rectangle is drawn: a press followed by at least one move.
    bool hasRect() const { return m_drawn; }
    // The drawn rectangle, from its top-left to its bottom-right corner,
    // whichever way it was dragged; empty when none is drawn.
    QRect rect() const;
    // Width and height as the size boxes show them; 0 × 0 when none is drawn.
    QSize size() const;
    // The pixels strictly inside the outline, unscaled: (width − 2) × (height − 2).
    // Null when nothing is drawn or nothing lies inside.
    QImage cut(const QImage &picture) const;

private:
    QPoint m_start;
    QPoint m_end;
    bool m_dragging = false;
    bool m_drawn = false;
};

// The corner of the picture nearest to a point of an area that shows the
// whole picture stretched to its size. Points beyond the area keep to the
// picture's edges.
QPoint pictureCorner(QPoint at, QSize area, QSize picture);
// Where a rectangle of the picture appears in that area.
QRectF areaRect(const QRect &pictureRect, QSize area, QSize picture);

} // namespace members
