#pragma once

#include <QDialog>

class QCamera;
class QLineEdit;
class QMediaCaptureSession;
class QPushButton;
class QVideoSink;

namespace members {

class LivePicture;
class StillPicture;

// "사진 넣기": the camera's live picture, a grabbed still and the outline the
// operator drags on it; the outlined part becomes the current member's photo.
class TFrmCapture : public QDialog
{
    Q_OBJECT
public:
    // The window on a camera the caller keeps until the window is gone; it is
    // started when the window shows and stopped when it closes. Without one,
    // the live picture is whatever reaches videoSink().
    explicit TFrmCapture(QCamera *camera, QWidget *parent = nullptr);

    // The "캠" button: the window on the first camera connected now, or a
    // message when there is none.
    static void takePhoto(QWidget *parent);

    QVideoSink *videoSink() const;

    LivePicture *imgLive = nullptr;
    StillPicture *imgStill = nullptr;
    QPushButton *btnCapture = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnSave = nullptr;
    QLineEdit *edtWidth = nullptr;
    QLineEdit *edtHeight = nullptr;

    void btnCaptureClick();
    void btnSaveClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QLayout *buildTop();
    void startCamera();
    void cameraFailed(const QString &reason);
    void showOutlineSize();

    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    bool m_cameraFailed = false;
};

} // namespace members
