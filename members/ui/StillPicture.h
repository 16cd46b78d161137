#pragma once

#include "members/ui/PhotoOutline.h"

#include <QImage>
#include <QWidget>

namespace members {

// The grabbed frame, stretched to the area, and the outline the operator drags
// on it. The outline is kept in the picture's pixels, whatever the stretch.
class StillPicture : public QWidget
{
    Q_OBJECT
public:
    explicit StillPicture(QWidget *parent = nullptr);

    // Shows a new frame. The outline stays when the frame has the size of the last one.
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    const PhotoOutline &outline() const { return m_outline; }

signals:
    // The mouse button was let go: the outline is drawn, or there is none.
    void outlineReleased();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint pictureAt(const QMouseEvent *event) const;

    QImage m_picture;
    PhotoOutline m_outline;
};

} // namespace members
