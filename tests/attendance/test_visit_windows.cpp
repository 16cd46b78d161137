/*
 * Drives a member's check-in from the current member row to the modal window, the written visit
 * and the refreshed tables, then tests the windows, the visit sounds and the wave reader on their
 * own. Tests of the whole path fill a DeskFixture, register a handler for the next modal window
 * and only then call visitCurrentMember, because that call blocks while a window is open. Window
 * tests skip the database and build the window from a ready verdict. The application clock is
 * fixed around each test, so the expected days and closing times do not depend on when the tests
 * run.
 */
#include "DeskFixture.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "attendance/core/CheckInRules.h"
#include "attendance/core/WaveFile.h"
#include "attendance/ui/MemberVisit.h"
#include "attendance/ui/TFrmBirthday.h"
#include "attendance/ui/TFrmVisit.h"
#include "attendance/ui/TFrmVisit2.h"
#include "attendance/ui/VisitSounds.h"
#include "sales/ui/TFrmDansunPay.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"

#include <QCheckBox>
#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace attendance;

namespace {

// The dates are chosen against the fixed clock: with today at 2024-03-15, the end on 2024-03-18
// leaves the 3 days the first row of visitShowsTheVerdict expects. Moving DeskFixture::Now means
// moving these dates too.
const QVariantMap PeriodMember{{"Name", "홍길동"},        {"Gubun", "기간회원"}, {"StartDate", "2024-03-01"},
                               {"EndDate", "2024-03-18"}, {"RacaNo", "12"},      {"Cloth", "대여"}};
// A registration that covers the whole month and all seven weekdays, so neither the programme's
// dates nor the day of the week can refuse the visit; only the member's own dates decide.
const QVariantMap AllWeek{
    {"Gono", "00001"}, {"StartDate", "2024-03-01"}, {"EndDate", "2024-03-31"}, {"Week", "월화수목금토일"}};

// Gives the text colour as "#rrggbb", read from the label's palette.
QString colour(const QLabel *label)
{
    return label->palette().color(QPalette::WindowText).name();
}

// Joins colour and text, as in "#0000ff 라카번호:12", so that one list comparison checks the wording,
// the colour, the order and the number of lines. A label without text still yields its colour and
// a space.
QStringList shownLines(const VisitWindow &window)
{
    QStringList lines;
    for (const QLabel *label : window.lines)
        lines << colour(label) + ' ' + label->text();
    return lines;
}

// Closes a modal window the test did not expect, so that it fails instead of waiting.
void refuseAnyWindow(bool *opened)
{
    // The zero timer fires at the next turn of an event loop, which is the modal window's own loop
    // if one opened. If none opened, the caller must process events before it reads the flag and
    // before the flag goes out of scope, since the timer holds a pointer to it.
    QTimer::singleShot(0, [opened] {
        if (QWidget *window = QApplication::activeModalWidget()) {
            *opened = true;
            window->close();
        }
    });
}

// A short wave file of silence.
void writeWave(const QString &path)
{
    QFile file(path);
    // A failed QVERIFY here returns from this helper only; the calling test runs on, already
    // marked as failed.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // At 22050 samples a second this is a tenth of a second of sound.
    const quint32 samples = 2205;
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data header make 36, and 2205 samples of 2 bytes add 4410, so 4446 is written.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // In order: a 16-byte format body, PCM, one channel, 22050 Hz, 44100 bytes a second (22050 ×
    // 2), 2 bytes a frame and 16 bits a sample. The derived numbers must change together with the
    // rate or the sample width.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(22050) << quint32(44100) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(0);
}

// Writes the lowest byte first and drops whatever lies above the given width: 0xFFFE in 2 bytes
// becomes FE FF.
QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// The size field holds the body's length without the padding byte that keeps the next chunk on an
// even offset. A body of "abc" is stored with size 3 but takes 12 bytes: 4 for the id, 4 for the
// size, 3 for the body and 1 of padding.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    return id + littleEndian(quint32(body.size()), 4) + body +
           (body.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A wave file at 22050 Hz; an extensible header names its real format by subFormat.
QByteArray wave(int format, int channels, int bits, const QByteArray &samples, const QByteArray &before = {},
                int subFormat = 0)
{
    // Bytes a second and bytes a frame are worked out from the arguments in whole numbers. For
    // 16-bit stereo that gives 88200 and 4; for the 4-bit row the frame size comes out as 0, in a
    // file that is expected to be refused anyway.
    QByteArray fmt = littleEndian(format, 2) + littleEndian(channels, 2) + littleEndian(22050, 4) +
                     littleEndian(22050 * channels * bits / 8, 4) + littleEndian(channels * bits / 8, 2) +
                     littleEndian(bits, 2);
    // The extension announces 22 bytes: 2 for the valid bits, 4 for the channel mask and 16 for
    // the format identifier, of which the first two carry subFormat and the other 14 stay zero.
    if (subFormat)
        fmt += littleEndian(22, 2) + littleEndian(bits, 2) + littleEndian(0, 4) + littleEndian(subFormat, 2) +
               QByteArray(14, '\0');
    // Extra chunks go between format and data, so a reader that expects the data straight after
    // the format fails on them.
    const QByteArray body = "WAVE" + chunk("fmt ", fmt) + before + chunk("data", samples);
    return "RIFF" + littleEndian(quint32(body.size()), 4) + body;
}

// A ready result for the tests of the window alone, which then need neither a member nor a rule to
// decide.
CheckInResult admitted()
{
    return {Verdict::Admitted, {{"홍길동 회원님 환영합니다.", LineTone::Plain}}};
}

} // namespace

class TestVisitWindows : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row, so a test that moves the clock on does not pass the
    // later time to the next one.
    void init() { Clock::setFixed(DeskFixture::Now); }
    void cleanup() { Clock::clearFixed(); }

    void visitShowsTheVerdict_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("visits");
        QVariantMap ended = PeriodMember;
        ended.insert("EndDate", "2024-03-14");
        // From 2024-03-15 to 2024-03-18 are the 3 days in the first line. The last line ends in a
        // space that belongs to the window's text, so keep it.
        QTest::newRow("period member, ends in 3 days")
            << PeriodMember << "방문 체크"
            << QStringList{"#808080 홍길동 회원님 3일 남았습니다.", "#0000ff 라카번호:12",
                           "#808080 의류 대여 "}
            << 1;
        QTest::newRow("period member, ended yesterday")
            << ended << "방문 체크"
            << QStringList{"#808080 홍길동 회원님", "#ff0000 이용할 수 없는 기간입니다.",
                           "#808080 의류 대여 "}
            << 0;
        // The window shows what is left after this visit: one use is stored, so it says 0. The
        // fourth line is an empty label, seen here as its colour and the space added by
        // shownLines.
        QTest::newRow("coupon member, last use")
            << QVariantMap{{"Name", "홍길동"}, {"Gubun", "쿠폰회원"}, {"Jancount", 1}, {"RacaNo", "7"}}
            << "쿠폰 회원 방문체크"
            << QStringList{"#808080 홍길동 회원님 환영합니다.", "#0000ff 락카번호:  7",
                           "#808080 잔여횟수는 0 회입니다.", "#808080 "}
            << 1;
    }
    // From the member shown to the window, the visit written and the screen's tables read again.
    void visitShowsTheVerdict()
    {
        QFETCH(QVariantMap, fields);
        QFETCH(int, visits);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", fields));
        QVERIFY(desk.insert("Registry", AllWeek));

        // The checks inside the handler run only if a window opens. Without this flag a check-in
        // that opened nothing would skip them unnoticed.
        bool shown = false;
        onNextModal<VisitWindow>([&](VisitWindow &window) {
            shown = true;
            QTEST(window.windowTitle(), "caption");
            QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
            QCOMPARE(window.pos(), QPoint(30, 30));
            QTEST(shownLines(window), "lines");
            QCOMPARE(window.focusWidget(), window.edtEnter);
            // Enter has to close the window, for visitCurrentMember does not return until it is
            // gone.
            QTest::keyClick(window.edtEnter, Qt::Key_Return);
            QVERIFY(!window.isVisible());
        });
        visitCurrentMember(nullptr);
        QVERIFY(shown);
        // The same number is read from the table, from the visit list the screen holds and from
        // the member's counter, so a list or row that was not read again after the write shows up
        // here.
        QCOMPARE(desk.count("Visit"), visits);
        QCOMPARE(desk.dm->DbVisit->recordCount(), visits);
        QCOMPARE(desk.dm->DbGomast->number("Incount"), visits);
    }

    void periodDatesAreCheckedFirst_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("start") << "StartDate"
                               << "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.";
        QTest::newRow("end") << "EndDate"
                             << "등록된 프로그램이 없거나.\r\r회원의 종료일에 문제가 있습니다.";
    }
    void periodDatesAreCheckedFirst()
    {
        QFETCH(QString, field);
        QFETCH(QString, message);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVariantMap fields = PeriodMember;
        // A date without leading zeros counts as a fault in the member's data: it stops the
        // check-in with a message, before a window opens or a visit is written.
        fields.insert(field, "2024-3-1");
        QVERIFY(desk.addMember("00001", fields));
        ScriptedMessages messages;
        bool opened = false;
        refuseAnyWindow(&opened);
        visitCurrentMember(nullptr);
        QCoreApplication::processEvents(); // the guard has looked
        QVERIFY(!opened);
        QCOMPARE(messages.shown, QStringList{message});
        QCOMPARE(desk.count("Visit"), 0);
    }

    void generalMemberBuysInstead()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Gubun", "일반회원"}}));
        ScriptedMessages messages;
        bool sale = false;
        onNextModal<sales::TFrmDansunPay>([&](sales::TFrmDansunPay &) { sale = true; });
        visitCurrentMember(nullptr);
        QCOMPARE(messages.shown, QStringList());
        QVERIFY(sale);
        QCOMPARE(desk.count("Visit"), 0);
        // The sale window takes the place of the check-in, so neither a visit row nor the member's
        // counter may change.
        QCOMPARE(desk.member("Incount").toInt(), 0);
    }

    // Setup.BirthChk 1 as made: the birthday tomorrow is greeted before the check-in.
    void birthdayIsGreetedBeforeTheVisit()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001",
                               {{"Name", "홍길동"}, {"Gubun", "쿠폰회원"}, {"yBirthDay", "2024-03-16"}}));
        QStringList order;
        onNextModal<TFrmBirthday>([&](TFrmBirthday &greeting) {
            order << "greeting";
            QCOMPARE(greeting.lblName->text(), "홍길동님의");
            QCOMPARE(greeting.lblBirthday->text(), "생일[2024-03-16] 을 축하드립니다.");
            // Registered from inside the first handler, before the click, because the check-in
            // window opens as soon as the greeting has closed.
            onNextModal<TFrmVisit2>([&](TFrmVisit2 &) { order << "check-in"; });
            greeting.btnClose->click();
        });
        visitCurrentMember(nullptr);
        QCOMPARE(order, (QStringList{"greeting", "check-in"}));
    }

    void greetingCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the picture") << "picture";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("닫기") << "button";
    }
    void greetingCloses()
    {
        QFETCH(QString, how);
        TFrmBirthday greeting("홍길동", "2024-03-16");
        showActive(&greeting);
        if (how == "picture")
            QTest::mouseClick(greeting.Image1, Qt::LeftButton);
        else if (how == "Esc")
            QTest::keyClick(&greeting, Qt::Key_Escape);
        else
            QTest::mouseClick(greeting.btnClose, Qt::LeftButton);
        QVERIFY(!greeting.isVisible());
    }

    void closesAtTheFirstTickAfterTwoWholeSeconds()
    {
        TestAppDir dir;
        TFrmVisit window(admitted());
        window.show();
        QCOMPARE(window.Timer1->interval(), 1000);
        QVERIFY(window.Timer1->isActive());
        // The window was shown at Now. Moving the clock and calling the tick by hand tests both
        // sides of the limit without waiting: 1999 ms keeps it open, 2000 ms closes it and must
        // also stop the timer.
        Clock::setFixed(DeskFixture::Now.addMSecs(1999));
        window.Timer1Timer();
        QVERIFY(window.isVisible());
        Clock::setFixed(DeskFixture::Now.addMSecs(2000));
        window.Timer1Timer();
        QVERIFY(!window.isVisible());
        QVERIFY(!window.Timer1->isActive());
    }

    void closesAtOnceOnAClickOrEnter_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("click on a line") << "line" << true;
        QTest::newRow("click on the voice box") << "voice" << false;
    }
    void closesAtOnceOnAClickOrEnter()
    {
        QFETCH(QString, how);
        TestAppDir dir;
        TFrmVisit2 window(admitted());
        showActive(&window);
        // The key goes to the widget that holds the focus, as it would at the desk, so the test
        // also fails if the focus starts where Enter does not close the window.
        if (how == "Enter")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (how == "line")
            QTest::mouseClick(window.lines[0], Qt::LeftButton);
        else
            QTest::mouseClick(window.chkVoice, Qt::LeftButton);
        QTEST(!window.isVisible(), "closes");
    }

    // Both windows share the voice box, kept in Kinetrum.ini.
    void voiceBoxIsKeptInTheSettings()
    {
        TestAppDir dir;
        // Opens the settings anew for each reading, so what is compared comes from the settings
        // file and not from a window. "0" is the answer when the key is absent.
        const auto voiceStored = [] { return IniFile(AppFolders::settingsPath()).readString("SOUND", "0"); };
        {
            TFrmVisit window(admitted());
            QVERIFY(!window.chkVoice->isChecked());
            window.chkVoice->setChecked(true);
        }
        QCOMPARE(voiceStored(), "true");
        {
            // The first window is already destroyed here, so the tick can only have come through
            // the settings.
            TFrmVisit2 coupon(admitted());
            QVERIFY(coupon.chkVoice->isChecked());
            coupon.chkVoice->setChecked(false);
        }
        QCOMPARE(voiceStored(), "false");
    }

    void soundPlaysWhenTickedAndPresent()
    {
        QTemporaryDir folder;
        writeWave(folder.filePath("NO3.wav"));
        QVERIFY(playVisitSound(Verdict::OutsidePeriod, true, folder.path()));
        QVERIFY(!playVisitSound(Verdict::OutsidePeriod, false, folder.path()));
        QVERIFY(!playVisitSound(Verdict::Admitted, true, folder.path())); // OK.wav is missing
        // The path is worked out from the verdict alone; NO6.wav was not written to this folder.
        QCOMPARE(visitSoundPath(Verdict::OnHold, folder.path()), folder.filePath("NO6.wav"));
    }

    // A club may put its own recordings in the sound folder.
    void waveFilesOfEveryKind_data()
    {
        // Rows that are refused carry 0 and false in the format columns only as fillers; the test
        // returns before it compares them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<bool>("floating");
        QTest::addColumn<int>("sampleBytes"); // -1: refused
        QTest::addColumn<QString>("reason");

        // Sixteen bytes divide evenly into the frames of each accepted format: 8 frames of 16-bit
        // mono or 8-bit stereo, 4 of 16-bit stereo and 2 of 32-bit stereo.
        const QByteArray fourFrames(16, '\1');
        QTest::newRow("16-bit mono, as the build makes them")
            << wave(1, 1, 16, fourFrames) << 1 << 16 << false << 16 << "";
        QTest::newRow("8-bit stereo after an odd-sized list chunk")
            << wave(1, 2, 8, fourFrames, chunk("LIST", "abc")) << 2 << 8 << false << 16 << "";
        QTest::newRow("floating point in the extensible header")
            << wave(0xFFFE, 2, 32, fourFrames, {}, 3) << 2 << 32 << true << 16 << "";
        // Taking 3 bytes off leaves 13 of the 16 sample bytes while the header still announces 16.
        // Frames are 4 bytes long, so three whole ones, 12 bytes, are kept and the odd byte is
        // dropped.
        QTest::newRow("cut in the middle of a frame")
            << wave(1, 2, 16, fourFrames).chopped(3) << 2 << 16 << false << 12 << "";
        QTest::newRow("compressed") << wave(2, 1, 4, fourFrames) << 0 << 0 << false << -1
                                    << "압축된 소리 파일";
        QTest::newRow("no channels") << wave(1, 0, 16, fourFrames) << 0 << 0 << false << -1 << "채널 수(0)";
        QTest::newRow("no samples") << wave(1, 1, 16, {}) << 0 << 0 << false << -1 << "소리가 없습니다";
        QTest::newRow("not a wave file")
            << QByteArray("ID3\x04 mp3 frames") << 0 << 0 << false << -1 << "WAV 소리 파일이 아닙니다";
    }
    void waveFilesOfEveryKind()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sampleBytes);
        QFETCH(QString, reason);
        WaveSound sound;
        QString error;
        // The result says whether the file was accepted, which the data rows express as a sample
        // size of 0 or more.
        QCOMPARE(readWave(bytes, &sound, &error), sampleBytes >= 0);
        if (sampleBytes < 0) {
            QVERIFY2(error.contains(reason), qPrintable(error));
            return;
        }
        QTEST(sound.channels, "channels");
        QTEST(sound.bitsPerSample, "bits");
        QTEST(sound.floatSamples, "floating");
        QCOMPARE(sound.sampleRate, 22050);
        QCOMPARE(sound.samples.size(), sampleBytes);
    }
};

QTEST_MAIN(TestVisitWindows)
#include "test_visit_windows.moc"
