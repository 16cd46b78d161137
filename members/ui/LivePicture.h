#pragma once

#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

namespace members {

// The camera's live picture: every frame its sink receives, stretched to the area.
// A camera may deliver from a thread of its own; the frame is kept on the window's.
class LivePicture : public QWidget
{
    Q_OBJECT
public:
    explicit LivePicture(QWidget *parent = nullptr);

    QVideoSink *videoSink() const { return m_sink; }
    // The frame shown now; null before the first one.
    QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVideoSink *m_sink = nullptr;
    QVideoFrame m_frame;
};

} // namespace members
