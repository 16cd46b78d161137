/*
 * Lets the operator grab a frame from a camera, mark part of it and store that part as the current
 * member's photo. The camera feeds the live picture through the capture session; 화면 캡쳐 copies the
 * frame of the moment into the still, whose outline then decides what 저장 cuts out. Saving writes
 * the file first and then its name in the member table. A camera failure ends the window unless a
 * still has already been grabbed.
 */
#include "members/ui/TFrmCapture.h"

#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "members/core/PhotoNames.h"
#include "members/ui/LivePicture.h"
#include "members/ui/MemberPhotoFile.h"
#include "members/ui/StillPicture.h"

#include <QCamera>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;

namespace members {

TFrmCapture::TFrmCapture(QCamera *camera, QWidget *parent)
    : QDialog(parent), m_camera(camera), m_session(new QMediaCaptureSession(this))
{
    setWindowTitle("사진 넣기");
    imgLive = new LivePicture(this);
    imgStill = new StillPicture(this);
    m_session->setVideoSink(imgLive->videoSink());
    if (m_camera) {
        m_session->setCamera(m_camera);
        connect(m_camera, &QCamera::errorOccurred, this,
                [this](QCamera::Error, const QString &reason) { cameraFailed(reason); });
    }
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(imgLive);
    pictures->addWidget(imgStill);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buildTop());
    layout->addLayout(pictures);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnCapture, &QPushButton::clicked, this, &TFrmCapture::btnCaptureClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSave, &QPushButton::clicked, this, &TFrmCapture::btnSaveClick);
    connect(imgStill, &StillPicture::outlineReleased, this, &TFrmCapture::showOutlineSize);
    btnCapture->setFocus();
}

QLayout *TFrmCapture::buildTop()
{
    auto *top = new QHBoxLayout;
    btnCapture = new QPushButton("화면 캡쳐", this);
    btnCancel = new QPushButton("취소", this);
    btnSave = new QPushButton("저장", this);
    // Nothing can be saved before a frame is grabbed; btnCaptureClick enables the button.
    btnSave->setEnabled(false);
    for (QPushButton *button : {btnCapture, btnCancel, btnSave})
        top->addWidget(button);
    top->addSpacing(12);
    top->addWidget(new QLabel("저장할 영역을 마우스로 지정하고 저장하세요.", this));
    top->addStretch();
    auto sizeBox = [this](const QString &side) {
        auto *box = new QLineEdit("0", this);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
        box->setFixedWidth(48);
        box->setAccessibleName("사진 크기"); // one label stands for both boxes
        box->setAccessibleDescription(side);
        return box;
    };
    edtWidth = sizeBox("가로");
    edtHeight = sizeBox("세로");
    auto *sizeLabel = new QLabel("사진 크기", this);
    sizeLabel->setBuddy(edtWidth);
    top->addWidget(sizeLabel);
    top->addWidget(edtWidth);
    top->addWidget(new QLabel("X", this));
    top->addWidget(edtHeight);
    top->addWidget(new QLabel("픽셀", this));
    return top;
}

void TFrmCapture::takePhoto(QWidget *parent)
{
    // Asked on every press, so a camera plugged in meanwhile works at once.
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) {
        Msg::warning(parent, "연결된 카메라가 없습니다.\r\r카메라를 연결한 뒤 다시 누르세요.");
        return;
    }
    QCamera camera(cameras.first());
    // The camera is declared before the window, so it is destroyed after it, and the window's
    // pointer to it stays valid throughout.
    TFrmCapture capture(&camera, parent);
    capture.exec();
}

QVideoSink *TFrmCapture::videoSink() const
{
    return imgLive->videoSink();
}

void TFrmCapture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Started from the event loop, so a camera that fails can close the window.
    if (m_camera && !m_camera->isActive() && !m_cameraFailed)
        QTimer::singleShot(0, this, &TFrmCapture::startCamera);
}

void TFrmCapture::startCamera()
{
    m_camera->start();
    // A failure may be reported both by errorOccurred and by error() here; m_cameraFailed lets
    // only the first through.
    if (m_camera->error() != QCamera::NoError)
        cameraFailed(m_camera->errorString());
}

void TFrmCapture::cameraFailed(const QString &reason)
{
    if (m_cameraFailed)
        return;
    // Set before stop() and the message, so an error arriving during either of them returns above
    // and shows no second message.
    m_cameraFailed = true;
    m_camera->stop();
    btnCapture->setEnabled(false);
    Msg::error(this, "카메라를 사용할 수 없습니다.\r\r" + reason);
    // A still already grabbed can yet be saved; without one nothing is left to do here.
    if (imgStill->picture().isNull())
        reject();
}

void TFrmCapture::done(int result)
{
    // accept(), reject() and closing the window all end in done(), so the camera stops on each way
    // out. For takePhoto's camera this happens before it is destroyed.
    if (m_camera)
        m_camera->stop();
    QDialog::done(result);
}

void TFrmCapture::btnCaptureClick()
{
    const QImage frame = imgLive->currentImage();
    if (frame.isNull()) {
        Msg::warning(this, "카메라 화면이 아직 없습니다.\r\r화면이 나타난 뒤 다시 누르세요.");
        return;
    }
    imgStill->setPicture(frame);
    btnSave->setEnabled(true);
    // setPicture() sends no signal, yet it drops the outline when the frame size changes, so the
    // boxes are brought up to date here.
    showOutlineSize();
}

void TFrmCapture::showOutlineSize()
{
    const QSize size = imgStill->outline().size();
    edtWidth->setText(QString::number(size.width()));
    edtHeight->setText(QString::number(size.height()));
}

void TFrmCapture::btnSaveClick()
{
    const PhotoOutline &outline = imgStill->outline();
    if (!outline.hasRect())
        return;
    // The cut is taken from the still at its own resolution, not as stretched on screen. An
    // outline at most 2 pixels wide or high encloses nothing, and the operator is asked for a new
    // one.
    const QImage photo = outline.cut(imgStill->picture());
    if (photo.isNull()) {
        Msg::warning(this, "지정한 영역이 너무 작습니다.\r\r저장할 영역을 마우스로 다시 지정하세요.");
        return;
    }
    DataTable *members = Dm->DbGomast;
    const QString fileName = AppFolders::photoFileName(members->text("Gono"));
    QDir().mkpath(Dm->photoFolder());
    QString error;
    // The name is stored only after the file is written, so a failed write leaves the member's row
    // as it was. Either failure keeps the window open with the still and outline, so 저장 can be
    // pressed again.
    if (!saveMemberPicture(photo, photoPath(Dm->photoFolder(), fileName), &error)) {
        Msg::error(this, "사진을 저장할 수 없습니다.\r\r" + error);
        return;
    }
    if (!storePhotoName(members, fileName, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace members
