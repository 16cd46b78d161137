/*
 * Builds the modal birthday greeting, with a picture painted in code instead of loaded from a
 * file. The constructor puts picture, two text lines and button in one column. The button's signal
 * and a press on the picture, caught by an event filter, both end in accept().
 */
#include "attendance/ui/TFrmBirthday.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace attendance {

namespace {

// A cake with three candles on a warm background.
QPixmap cakePicture()
{
    QPixmap picture(320, 200);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, picture.height());
    background.setColorAt(0, QColor(255, 236, 210));
    background.setColorAt(1, QColor(250, 190, 170));
    p.fillRect(picture.rect(), background);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 90, 60));
    p.drawRoundedRect(QRectF(80, 110, 160, 60), 10, 10);
    p.setBrush(QColor(255, 250, 245));
    // Drawn after the body, the icing covers its top edge: it spans y 104 to 124, the body 110 to
    // 170.
    p.drawRoundedRect(QRectF(80, 104, 160, 20), 8, 8);
    p.setBrush(QColor(220, 80, 110));
    for (int i = 0; i < 5; ++i)
        p.drawEllipse(QPointF(96 + i * 32, 140), 5, 5);
    for (int i = 0; i < 3; ++i) {
        // Candles centre on x 120, 160 and 200, and each stick ends at y 104, where the icing
        // begins.
        const double x = 120 + i * 40;
        p.setBrush(QColor(120, 160, 230));
        p.drawRect(QRectF(x - 4, 74, 8, 30));
        QPainterPath flame;
        // Two curves mirrored about x run from the tip at y 52 to y 72, just above the stick.
        flame.moveTo(x, 52);
        flame.quadTo(x + 9, 66, x, 72);
        flame.quadTo(x - 9, 66, x, 52);
        p.setBrush(QColor(255, 170, 40));
        p.drawPath(flame);
    }
    return picture;
}

QLabel *greetingLine(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TFrmBirthday::TFrmBirthday(const QString &name, const QString &yBirthDay, QWidget *parent) : QDialog(parent)
{
    setWindowTitle("생일 축하");
    Image1 = new QLabel(this);
    Image1->setPixmap(cakePicture());
    Image1->setAccessibleName("생일 축하 그림");
    // A QLabel has no clicked signal, so the dialog watches its mouse events.
    Image1->installEventFilter(this);
    lblName = greetingLine(name + "님의", this);
    lblBirthday = greetingLine("생일[" + yBirthDay + "] 을 축하드립니다.", this);
    btnClose = new QPushButton("닫기", this);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1, 0, Qt::AlignCenter);
    layout->addWidget(lblName);
    layout->addWidget(lblBirthday);
    layout->addWidget(btnClose, 0, Qt::AlignCenter);
    btnClose->setFocus();
}

bool TFrmBirthday::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        accept();
        // True ends the event here; the label itself does not get the press.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace attendance
