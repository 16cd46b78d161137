/*
 * Drives the photo capture window from end to end: frames are pushed into its video sink, the
 * mouse outlines part of the grabbed still, and saving must leave a JPEG in the photo folder and
 * its file name in the member's imgpath. Two table-driven tests check the geometry beneath this on
 * its own: the outline in picture pixels, and the mapping between the screen area and the picture.
 * Around each test init() sets up a directory and database with one member, and cleanup() drops
 * them. The windows get no camera or a null device, so the tests need no hardware.
 */
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/PhotoOutline.h"
#include "members/ui/StillPicture.h"
#include "members/ui/TFrmCapture.h"
#include "members/ui/TFrmCustomer.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QMediaDevices>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

using namespace app;
using namespace members;

namespace {

// A frame as a camera delivers it, in the camera's own pixel layout.
QVideoFrame frameOf(const QImage &image)
{
    // Converted first, so that the bytes of a pixel lie in the order the frame's format announces;
    // copying the image's own layout could swap the colours.
    const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
    QVideoFrame frame(QVideoFrameFormat(pixels.size(), QVideoFrameFormat::Format_RGBA8888));
    // The frame's memory can be written only while it is mapped. If mapping fails, the caller gets
    // an invalid frame.
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Copied row by row because the frame may pad its rows: bytesPerLine(0) can be larger than
    // width * 4, and one copy of the whole block would then slant the picture.
    for (int y = 0; y < pixels.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), pixels.constScanLine(y), pixels.width() * 4);
    frame.unmap();
    return frame;
}

// Light and dark squares of four pixels, without colour (JPEG keeps less of
// it): shifted by one pixel, a quarter of the pixels turn from light to dark,
// far more than JPEG blurs the edges.
QImage checkerboard(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The sum of the two square numbers decides the shade: (3, 0) gives 0 and is dark, (4, 0)
    // gives 1 and is light, (4, 4) gives 2 and is dark again.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 4 + y / 4) % 2 ? qRgb(235, 235, 235) : qRgb(20, 20, 20));
    return image;
}

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The mean difference per colour channel of two pictures of one size.
double meanDifference(const QImage &a, const QImage &b)
{
    // The loops run over a's size, so b must be at least as large, and an empty picture would end
    // in 0 / 0. If a quarter of the pixels differ by 215 in each channel, the result is 53.75.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// The stop halfway gives the widget more than one move to follow, as a real drag does; the release
// comes at the last point.
void drag(QWidget *area, QPoint from, QPoint to)
{
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QTest::mouseMove(area, (from + to) / 2);
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

// Press and release without a move between them, which must clear an outline instead of drawing
// one.
void click(QWidget *area, QPoint at)
{
    QTest::mousePress(area, Qt::LeftButton, {}, at);
    QTest::mouseRelease(area, Qt::LeftButton, {}, at);
}

QString sizeShown(const TFrmCapture &window)
{
    return window.edtWidth->text() + " X " + window.edtHeight->text();
}

} // namespace

class TestPhotoCapture : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;
    // Full path of the file that saving must create for member 00001; init() sets it, and no file
    // is there yet.
    QString m_photo;

    // The order matters: the button takes the frame the sink holds at that moment, and with no
    // frame yet it shows a message instead.
    void grab(TFrmCapture &window, const QImage &picture)
    {
        window.videoSink()->setVideoFrame(frameOf(picture));
        window.btnCapture->click();
    }

    // A window on the current member, shown as the member screen shows it, with a frame grabbed.
    std::unique_ptr<TFrmCapture> windowWith(const QImage &picture)
    {
        // No camera is passed, so the pictures come from grab() alone.
        auto window = std::make_unique<TFrmCapture>(nullptr);
        showActive(window.get());
        grab(*window, picture);
        return window;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        TDm *dm = m_dir->openDm();
        QSqlQuery insert(dm->Database);
        QVERIFY(insert.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동')"));
        // The row went in by plain SQL, past the table object, so the table has to be read again
        // before the window can work on this member.
        dm->DbGomast->refresh();
        m_photo = dm->photoFolder() + "00001.jpg";
    }

    // Dropped here and not left to init(): its assignment would build the new directory while the
    // old one still existed.
    void cleanup() { m_dir.reset(); }

    void outline_data()
    {
        QTest::addColumn<QList<QPoint>>("drag"); // pressed at the first point, moved through the others
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QSize>("inside");
        // Width and height are the plain differences of the corners, 122 - 20 = 102 and 172 - 40 =
        // 132. The lines take one pixel on each side, which leaves 100 x 130 inside.
        const QRect rect(20, 40, 102, 132);
        QTest::newRow("top-left to bottom-right")
            << QList<QPoint>{{20, 40}, {60, 60}, {122, 172}} << rect << QSize(100, 130);
        QTest::newRow("bottom-right to top-left")
            << QList<QPoint>{{122, 172}, {20, 40}} << rect << QSize(100, 130);
        QTest::newRow("bottom-left to top-right")
            << QList<QPoint>{{20, 172}, {122, 40}} << rect << QSize(100, 130);
        QTest::newRow("a click") << QList<QPoint>{{50, 50}} << QRect() << QSize(0, 0);
        // Unlike a click, this drag has moved, so an outline exists, though with no width or
        // height.
        QTest::newRow("moved back to the start")
            << QList<QPoint>{{50, 50}, {80, 80}, {50, 50}} << QRect(50, 50, 0, 0) << QSize(0, 0);
        // Two pixels of width are both taken by the lines. The cut is then a null image of size 0
        // x 0, whatever the height.
        QTest::newRow("nothing between the lines")
            << QList<QPoint>{{50, 50}, {52, 90}} << QRect(50, 50, 2, 40) << QSize(0, 0);
        QTest::newRow("one pixel inside")
            << QList<QPoint>{{50, 50}, {53, 53}} << QRect(50, 50, 3, 3) << QSize(1, 1);
    }

    void outline()
    {
        QFETCH(QList<QPoint>, drag);
        QFETCH(QRect, rect);
        QFETCH(QSize, inside);
        const QImage picture = checkerboard({200, 200});
        PhotoOutline outline;
        // An earlier, finished outline comes first, so that the next press has something to
        // discard; in the click row a leftover would show up in hasRect().
        outline.press({5, 5});
        outline.move({190, 190});
        outline.release();
        outline.press(drag.first());
        for (const QPoint &to : drag.mid(1))
            outline.move(to);
        outline.release();
        QCOMPARE(outline.hasRect(), drag.size() > 1);
        QCOMPARE(outline.rect(), rect);
        QCOMPARE(outline.size(), rect.size());
        const QImage cut = outline.cut(picture);
        QCOMPARE(cut.size(), inside);
        // The cut must match pixel for pixel, starting one pixel right of and below the outline's
        // corner.
        if (!inside.isEmpty())
            QCOMPARE(cut, picture.copy(QRect(rect.topLeft() + QPoint(1, 1), inside)));
    }

    void pictureCorners_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QPoint>("corner");
        const QSize vga(640, 480);
        QTest::newRow("top left") << vga << QPoint(0, 0) << QPoint(0, 0);
        // The area is 318 x 238, so 159 * 640 / 318 = 320 and 119 * 480 / 238 = 240. In the next
        // row 317 gives 637.99, which must round to 638.
        QTest::newRow("middle") << vga << QPoint(159, 119) << QPoint(320, 240);
        QTest::newRow("last pixel of the area") << vga << QPoint(317, 237) << QPoint(638, 478);
        QTest::newRow("right and bottom edge") << vga << QPoint(318, 238) << QPoint(640, 480);
        // Points outside are held to the area's edge before scaling: 400 counts as 318 and -30 as
        // 0.
        QTest::newRow("dragged out of the area") << vga << QPoint(400, -30) << QPoint(640, 0);
        QTest::newRow("as large as the area") << QSize(318, 238) << QPoint(100, 50) << QPoint(100, 50);
        QTest::newRow("smaller than the area") << QSize(159, 119) << QPoint(100, 50) << QPoint(50, 25);
    }

    void pictureCorners()
    {
        QFETCH(QSize, picture);
        QFETCH(QPoint, at);
        QFETCH(QPoint, corner);
        const QSize area(318, 238);
        QCOMPARE(pictureCorner(at, area, picture), corner);
        // The way back from picture to area may be off by one pixel, since the corner was rounded
        // to a whole picture pixel.
        const QRectF back = areaRect(QRect(corner, QSize(0, 0)), area, picture);
        QVERIFY2(qAbs(back.x() - qBound(0, at.x(), 318)) <= 1 && qAbs(back.y() - qBound(0, at.y(), 238)) <= 1,
                 "the outline is drawn where the mouse was");
    }

    void savesTheInsideOfTheOutline()
    {
        ScriptedMessages messages;
        TFrmCapture window(nullptr);
        showActive(&window);
        QCOMPARE(window.windowTitle(), "사진 넣기");
        QCOMPARE(sizeShown(window), "0 X 0");
        QVERIFY(!window.btnSave->isEnabled());
        // No frame has arrived yet, so the click must explain itself and leave saving disabled.
        window.btnCapture->click();
        QCOMPARE(messages.shown,
                 QStringList{"카메라 화면이 아직 없습니다.\r\r화면이 나타난 뒤 다시 누르세요."});
        QVERIFY(!window.btnSave->isEnabled());

        // Twice the area's size, so each point of the area is a known pixel corner.
        const QImage picture = checkerboard({636, 476});
        grab(window, picture);
        QVERIFY(window.btnSave->isEnabled());
        QCOMPARE(window.imgStill->picture().size(), picture.size());

        // At a scale of 2 the corners become (20, 40) and (122, 172), which makes 102 x 132 with
        // the lines and 100 x 130 without them.
        drag(window.imgStill, {10, 20}, {61, 86});
        QCOMPARE(sizeShown(window), "102 X 132");
        window.btnSave->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), QDialog::Accepted);

        QImageReader reader(m_photo);
        QCOMPARE(reader.format(), "jpeg");
        const QImage saved = reader.read();
        QCOMPARE(saved.size(), QSize(100, 130));
        const QRect inside(21, 41, 100, 130);
        const double difference = meanDifference(saved, picture.copy(inside));
        QVERIFY2(difference < 12, qPrintable(QString::number(difference)));
        // A cut that is off by one pixel would still look right, so each neighbouring position
        // must fit clearly worse. A shift changes about a quarter of the pixels by 215, a mean
        // near 54, well above three times the limit of 12.
        for (const QPoint shift : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
            QVERIFY(meanDifference(saved, picture.copy(inside.translated(shift))) > 3 * difference);

        ReaderConnection other(m_dir->dataDir());
        QCOMPARE(other.scalar("SELECT imgpath FROM Gomast").toString(), "00001.jpg");
        QCOMPARE(Dm->DbGomast->state(), DataTable::State::Browse);
        // The one message is that of the early capture click; the save itself added none.
        QCOMPARE(messages.shown.size(), 1);
    }

    void reversedDragAndSavingAgain()
    {
        ScriptedMessages messages;
        const QImage picture = checkerboard({636, 476});
        // Gives an empty array when the file cannot be opened, so the first result is checked for
        // content; otherwise two missing files would compare as equal.
        auto savedBytes = [this] {
            QFile file(m_photo);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        auto first = windowWith(picture);
        drag(first->imgStill, {10, 20}, {61, 86});
        first->btnSave->click();
        const QByteArray forward = savedBytes();
        QVERIFY(!forward.isEmpty());

        auto reversed = windowWith(picture);
        drag(reversed->imgStill, {61, 86}, {10, 20});
        QCOMPARE(sizeShown(*reversed), "102 X 132");
        reversed->btnSave->click();
        QVERIFY(!reversed->isVisible());
        QCOMPARE(savedBytes(), forward);

        auto later = windowWith(filled({636, 476}, QColor(200, 30, 30)));
        drag(later->imgStill, {100, 100}, {140, 150});
        later->btnSave->click();
        // Hidden files are listed too, so a temporary file left beside the photo would fail the
        // test.
        QCOMPARE(QDir(Dm->photoFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"00001.jpg"});
        const QImage saved(m_photo);
        // The drag spans 40 x 50 points, so 80 x 100 picture pixels, less the two lines each way.
        QCOMPARE(saved.size(), QSize(78, 98));
        QVERIFY(qAbs(QColor(saved.pixel(40, 50)).red() - 200) < 8);
        QVERIFY(messages.shown.isEmpty());
    }

    void clickWithoutMoveSavesNothing()
    {
        ScriptedMessages messages;
        auto window = windowWith(filled({318, 238}, Qt::gray));
        StillPicture *still = window->imgStill;
        // Samples the top line of the outline at two neighbouring rows, so that a line drawn one
        // pixel lower is found as well.
        auto outlineShown = [still] {
            const QImage shown = still->grab().toImage();
            return shown.pixel(30, 20) != QColor(Qt::gray).rgb() ||
                   shown.pixel(30, 21) != QColor(Qt::gray).rgb();
        };
        drag(still, {20, 20}, {60, 70});
        QCOMPARE(sizeShown(*window), "40 X 50");
        QVERIFY2(outlineShown(), "the outline shows over the picture");

        click(still, {30, 30});
        QCOMPARE(sizeShown(*window), "0 X 0");
        QVERIFY(!outlineShown());
        // With no outline, saving does nothing and says nothing; the message further down belongs
        // to an outline that is too thin.
        window->btnSave->click();
        QVERIFY(window->isVisible());
        QVERIFY(messages.shown.isEmpty());

        // An outline with nothing between its lines has nothing to save.
        drag(still, {20, 20}, {22, 70});
        QCOMPARE(sizeShown(*window), "2 X 50");
        window->btnSave->click();
        QVERIFY(window->isVisible());
        QCOMPARE(messages.shown,
                 QStringList{"지정한 영역이 너무 작습니다.\r\r저장할 영역을 마우스로 다시 지정하세요."});

        QVERIFY(!QFile::exists(m_photo));
        ReaderConnection other(m_dir->dataDir());
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());
        window->btnCancel->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), QDialog::Rejected);
        QVERIFY(!QFile::exists(m_photo));
    }

    void writeFailureLosesNothing()
    {
        ScriptedMessages messages;
        // A folder in the photo's place cannot be replaced by a file, not even by root.
        QVERIFY(QDir().mkpath(m_photo));
        auto window = windowWith(filled({318, 238}, Qt::darkGreen));
        drag(window->imgStill, {20, 20}, {60, 70});
        window->btnSave->click();
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Error});
        QVERIFY(messages.shown.first().startsWith("사진을 저장할 수 없습니다.\r\r"));
        QVERIFY(window->isVisible());
        ReaderConnection other(m_dir->dataDir());
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());
        // The blocking folder is not a file and so not listed; an empty list means the failed save
        // left no partial file behind.
        QCOMPARE(QDir(Dm->photoFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());

        // The grabbed still and its outline are still there for another try.
        QVERIFY(QDir(m_photo).removeRecursively());
        // Saved again without a new grab or drag. The picture is as large as the area, so 40 x 50
        // less the lines gives 38 x 48.
        window->btnSave->click();
        QVERIFY(!window->isVisible());
        QCOMPARE(QImage(m_photo).size(), QSize(38, 48));
        QCOMPARE(other.scalar("SELECT imgpath FROM Gomast").toString(), "00001.jpg");
    }

    void cameraThatFailsToStart()
    {
        ScriptedMessages messages;
        // Braces, because with parentheses this would declare a function. The camera stands before
        // the window so that it outlives the window's pointer to it.
        QCamera absent{QCameraDevice()};
        TFrmCapture window(&absent);
        window.show();
        // The failure and the closing may arrive through the event loop, so both are waited for.
        QTRY_COMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.kinds.first(), MessageBackend::Kind::Error);
        QVERIFY(messages.shown.first().startsWith("카메라를 사용할 수 없습니다.\r\r"));
        QTRY_VERIFY(!window.isVisible());
        QVERIFY(!absent.isActive());
    }

    void camButtonWithoutCamera()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("a camera is connected here: the window would open on it");
        ScriptedMessages messages;
        TFrmCustomer screen;
        QVERIFY(screen.DetailPanel->btnPhotoCam->isEnabled());
        screen.DetailPanel->btnPhotoCam->click();
        QCOMPARE(messages.shown,
                 QStringList{"연결된 카메라가 없습니다.\r\r카메라를 연결한 뒤 다시 누르세요."});
        QCOMPARE(messages.kinds.first(), MessageBackend::Kind::Warning);
    }
};

QTEST_MAIN(TestPhotoCapture)
#include "test_photo_capture.moc"
