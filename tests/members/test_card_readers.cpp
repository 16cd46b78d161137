/*
 * Tests how a card number or typed phone digits reach a check-in on the member screen. Serial
 * cards travel through a pty pair that stands in for the COM port, while wedge cards and phone
 * digits are typed into the grids; both end in a lookup and a press of the visit button, or in a
 * question or a message. Each test prepares the data folder and the port mapping before it creates
 * TFrmCustomer. Most then put a Visits recorder in place of the real visit, and the end-to-end
 * tests leave the button alone and check the window and the rows on disk.
 */
#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "attendance/core/CardReader.h"
#include "attendance/ui/TFrmVisit.h"
#include "attendance/ui/TFrmVisit2.h"
#include "members/ui/CardDesk.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/TFrmCustomer.h"
#include "members/ui/TFrmGoFind.h"
#include "members/ui/TFrmGoInput.h"
#include "members/ui/TFrmPhoneMembers.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SerialPair.h"
#include "tests/support/TestAppDir.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace app;
using namespace members;

namespace {

// Compared letter for letter with the question shown, including the double space and the two
// carriage returns.
const QString NotFound = "등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?..";

// Members without a kind, so that the visit itself has nothing to do here,
// and the reader as the club set it up.
TDm *openDesk(TestAppDir &dir, const QString &reader, const QString &port, int readStart = 1)
{
    // Returns null when any step fails, so callers check the result before they go on. The data
    // module comes from the TestAppDir, which must outlive its use.
    TDm *dm = dir.openDm();
    if (!dm)
        return nullptr;
    QSqlQuery q(dm->Database);
    // Three members, with gaps between the numbers, give the tests a first row, a neighbour and a
    // far one. ReadEnd stays at 5 for any ReadStart and works as a length: with ReadStart 4,
    // "ABC00012" yields 00012.
    if (!q.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '가'), ('00012', '나'), ('20001', '다')") ||
        !q.prepare("UPDATE Setup SET Reader = ?, Port = ?, ReadStart = ?, ReadEnd = 5"))
        return nullptr;
    q.addBindValue(reader);
    q.addBindValue(port);
    q.addBindValue(readStart);
    if (!q.exec())
        return nullptr;
    // The rows were written by plain SQL behind the data tables, which still hold what they read
    // before. Without this the screen would start with neither the members nor the reader
    // settings.
    for (DataTable *table : dm->tables())
        table->refresh();
    return dm;
}

// Mobile numbers for the members of openDesk, and the club's choice of phone-digit visits.
bool setPhones(TDm *dm, bool phoneVisit, const QString &phone00001 = "010-1111-2222")
{
    // The numbers end in 2222 for 00001, 5678 for 00012 and 1111 for 20001, unless the caller
    // gives 00001 another one. The comma expression binds the value between prepare and exec
    // inside a single condition. Both tables are then read again, since the SQL went past them.
    QSqlQuery q(dm->Database);
    if (!q.prepare("UPDATE Gomast SET HandPhone = CASE Gono WHEN '00001' THEN ? WHEN '00012' THEN "
                   "'010-1234-5678' ELSE '010-9999-1111' END") ||
        (q.addBindValue(phone00001), !q.exec()) || !q.prepare("UPDATE Setup SET PhoneVisit = ?"))
        return false;
    q.addBindValue(phoneVisit ? 1 : 0);
    return q.exec() && dm->DbSetUp->refresh() && dm->DbGomast->refresh();
}

// Ties a port name such as COM1 to a device path in the settings file. Call it before the screen
// is shown, because the screen opens its port on activation. A failed check returns from this
// helper only.
void mapPort(const QString &port, const QString &device)
{
    IniFile ini(AppFolders::settingsPath());
    ini.writeString("SerialPorts", port, device);
    QVERIFY(ini.save());
}

// The members "방문" was pressed for, recorded in place of the visit itself
// (checkInByCard goes all the way).
class Visits : public QObject
{
public:
    // Needs a finished screen, for it cuts the connections from the button to the screen and puts
    // its own in their place. From then on a press writes no visit and opens no window.
    explicit Visits(TFrmCustomer &screen)
    {
        disconnect(screen.btnVisit, &QPushButton::clicked, &screen, nullptr);
        // Notes the member that is current at the moment of the press, so the list shows both
        // where the card moved the grid and how often the button was pressed.
        connect(screen.btnVisit, &QPushButton::clicked, this,
                [this] { members << Dm->DbGomast->text("Gono"); });
    }
    QStringList members;
};

// Acts on a window once a card read has opened it.
template <class Window> void onceOpened(const std::function<void(Window &)> &action)
{
    // Polls because a serial card arrives at some later turn of the event loop, when a single look
    // could come too early. Start it before the card is sent: the modal window blocks the code
    // that opened it, and only the timer still runs.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (auto *form = qobject_cast<Window *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            action(*form);
        }
    });
    poll->start(10);
}

// A desk on the member screen whose serial reader is the far end of a pty pair.
struct SerialDesk
{
    // The order of the members matters, as they are destroyed from the last to the first: the
    // recorder and the screen go before the pty pair and the data folder they use.
    TestAppDir dir;
    SerialPair pair;
    ScriptedMessages messages;
    std::unique_ptr<TFrmCustomer> screen;
    std::unique_ptr<Visits> visits;

    // The pair must run first, since its device name goes into the port mapping, and the mapping
    // must stand before the screen opens the port. The recorder comes last because it needs the
    // button.
    bool open(const QString &reader)
    {
        if (!pair.start())
            return false;
        mapPort("COM1", pair.readerEnd());
        if (!openDesk(dir, reader, "COM1"))
            return false;
        screen = std::make_unique<TFrmCustomer>();
        showActive(screen.get());
        visits = std::make_unique<Visits>(*screen);
        return true;
    }
    // What the port has received and not yet taken as a frame.
    QString buffered() const { return screen->Cards->ApdComPort->serialBuffer(); }
    // Watched closely: a partial line stays only a tenth of a second before it counts as noise.
    bool bufferedSoon(const std::function<bool(const QString &)> &holds) const
    {
        // Handles events in slices of at most 5 ms for up to 5 seconds, then tests the buffer once
        // more for the result. A coarser wait could miss a partial line between its arrival and
        // its removal.
        QElapsedTimer waited;
        waited.start();
        while (!holds(buffered()) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return holds(buffered());
    }
};

} // namespace

class TestCardReaders : public QObject
{
    Q_OBJECT
private slots:
    // Logs on an operator without restrictions before every test and data row, so permissions do
    // not decide the outcome.
    void init() { logOn("Kim", Level::Unrestricted); }

    // Each row sends raw bytes and says which members they check in and whether the question about
    // an unknown number appears. A row with no visit and no question is input that was dropped.
    void serialCard_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("readStart");
        QTest::addColumn<QStringList>("visited");
        QTest::addColumn<bool>("asked");
        QTest::newRow("default settings") << QByteArray("00012\r") << 1 << QStringList{"00012"} << false;
        // The number starts at the fourth character, so the letters in front are skipped and the
        // same member is found as in the row above.
        QTest::newRow("three letters first")
            << QByteArray("ABC00012\r") << 4 << QStringList{"00012"} << false;
        // A frame too short to hold the number where the settings find it is a reader's noise.
        QTest::newRow("shorter than the settings") << QByteArray("0012\r") << 1 << QStringList{} << false;
        // Two bytes cannot fill the five characters of a number, so this is dropped like the short
        // line above; the next row has five and is looked up.
        QTest::newRow("bytes beyond ASCII, too few")
            << QByteArray("\xff\xfe\r") << 1 << QStringList{} << false;
        // A whole frame is a card, whatever it holds: no member has it.
        QTest::newRow("bytes beyond ASCII")
            << QByteArray("\xff\xfe\xfd\xfc\xfb\r") << 1 << QStringList{} << true;
        // Nothing readable is no card: nothing is asked.
        QTest::newRow("lone carriage return") << QByteArray("\r") << 1 << QStringList{} << false;
        // The length is given because a QByteArray made from the literal alone would end at the
        // first NUL and send nothing.
        QTest::newRow("NUL noise") << QByteArray("\0\0\0\r", 4) << 1 << QStringList{} << false;
    }
    void serialCard()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, readStart);
        QFETCH(QStringList, visited);
        QFETCH(bool, asked);
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        TDm *dm = openDesk(dir, "MST1222", "COM1", readStart);
        QVERIFY(dm);
        ScriptedMessages messages;
        // Refusing to register keeps the member form closed, so the count of members further down
        // must still be 3.
        messages.answerNo();
        TFrmCustomer screen;
        showActive(&screen);
        // An empty line here means that the port was opened without a problem.
        QVERIFY(screen.lblReader->text().isEmpty());
        QCOMPARE(dm->DbGomast->text("Gono"), "00001");
        Visits visits(screen);

        QVERIFY(pair.send(data));
        // This card marks the end of the input. Once its visit is recorded, the bytes before it
        // have been dealt with, so a missing visit or question is a result and not a matter of
        // waiting longer. With ReadStart 4 it is sent as "ZZZ20001", with ReadStart 1 as "20001".
        const QByteArray last = QByteArray(readStart - 1, 'Z') + "20001\r"; // a known card after it
        QVERIFY(pair.send(last));
        QTRY_COMPARE(visits.members, visited + QStringList{"20001"});
        QCOMPARE(messages.shown, asked ? QStringList{NotFound} : QStringList{});
        // Counted over a connection of its own, so it tells what is in the data folder and not
        // what the screen holds.
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Gomast"), 3);
        // Looking up cards, known or not, must leave the member list in its order by number.
        QCOMPARE(dm->DbGomast->indexName(), "IGono");
    }

    // A card read from either reader checks its member in: the window with
    // its verdict, and the visit on disk.
    void checkInByCard_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::newRow("serial") << "MST1222";
        QTest::newRow("keyboard wedge") << "KBWedge";
    }
    void checkInByCard()
    {
        QFETCH(QString, reader);
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        TDm *dm = openDesk(dir, reader, "COM1");
        QVERIFY(dm);
        // This test runs on the real date, so the membership is laid around today, from 10 days
        // back to 30 ahead.
        const QDate today = QDate::currentDate();
        QSqlQuery q(dm->Database);
        QVERIFY(q.prepare(
            "UPDATE Gomast SET Gubun = '기간회원', StartDate = ?, EndDate = ? WHERE Gono = '00012'"));
        q.addBindValue(today.addDays(-10).toString("yyyy-MM-dd"));
        q.addBindValue(today.addDays(30).toString("yyyy-MM-dd"));
        QVERIFY(q.exec());
        // Covers every weekday and a span of centuries, so the programme admits the member on
        // whatever day the test runs.
        QVERIFY(q.exec("INSERT INTO Registry (Gono, StartDate, EndDate, Week) VALUES ('00012', '2000-01-01', "
                       "'2999-12-31', '일월화수목금토')"));
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QString verdict;
        // Registered before the card is read, as the window blocks until it is accepted. The
        // second line is kept for the comparison; storing it also ends the wait below.
        onceOpened<attendance::TFrmVisit>([&](attendance::TFrmVisit &window) {
            verdict = window.lines.value(1)->text();
            window.accept();
        });
        // A wedge reader is a keyboard to the program: the digits go to the focused grid, and
        // Return ends the card as the carriage return does on the serial line.
        if (reader == "KBWedge") {
            QTest::keyClicks(screen.DBGridCust, "00012");
            QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        } else {
            QVERIFY(pair.send("00012\r"));
        }
        QTRY_VERIFY(!verdict.isEmpty());
        // The label stands without a number because openDesk gives the member no locker.
        QCOMPARE(verdict, "라카번호:");
        QVERIFY(messages.shown.isEmpty());
        const ReaderConnection disk(dir.dataDir());
        // One row and a counter of 1 show that a single card makes exactly one visit.
        QCOMPARE(disk.scalar("SELECT count(*) FROM Visit WHERE Gono = '00012'").toInt(), 1);
        QCOMPARE(disk.scalar("SELECT Incount FROM Gomast WHERE Gono = '00012'").toInt(), 1);
    }

    void unknownCardOpensTheMemberFormOnYes()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        TDm *dm = openDesk(dir, "KT2220", "COM1");
        QVERIFY(dm);
        ScriptedMessages messages;
        messages.answerYes();
        TFrmCustomer screen;
        showActive(&screen);
        QString formNumber;
        // The form must come up with the card's number already filled in. The handler adds just
        // the name and the kind and then confirms, so the number saved is the one that was read.
        onceOpened<TFrmGoInput>([&](TFrmGoInput &form) {
            formNumber = form.edtGono->text();
            form.edtName->setText("카드회원");
            form.cbGubun->setCurrentText("일반회원");
            form.btnOkClick();
        });
        QVERIFY(pair.send("77777\r"));
        QTRY_COMPARE(formNumber, "77777");
        QCOMPARE(messages.shown, QStringList{NotFound});
        // The number on disk is the card's, and the name is the one typed into the form, so the
        // new member was really stored.
        QCOMPARE(
            ReaderConnection(dir.dataDir()).scalar("SELECT Name FROM Gomast WHERE Gono = '77777'").toString(),
            "카드회원");
    }

    void burstWithoutCarriageReturnStaysBounded()
    {
        SerialDesk desk;
        QVERIFY(desk.open("WMR-100"));
        // Sends 50003 bytes without an end of line. The closing "END" shows which part is kept: a
        // full buffer lets go of its oldest bytes and holds the newest.
        QVERIFY(desk.pair.send(QByteArray(50000, 'x') + "END"));
        QVERIFY(desk.bufferedSoon([](const QString &text) { return text.endsWith("END"); }));
        // Exactly the limit, not merely below it: the buffer was filled and then held at that
        // size.
        QCOMPARE(desk.buffered().size(), attendance::CardReader::BufferLimit);
        // Left waiting, the burst was noise: the next card reads as it is.
        QTest::qWait(2 * attendance::CardReader::FrameGapMs);
        QVERIFY(desk.buffered().isEmpty());
        QVERIFY(desk.pair.send("00012\r"));
        QTRY_COMPARE(desk.visits->members, QStringList{"00012"});
        QVERIFY(desk.messages.shown.isEmpty());
    }

    // A card is one frame: what noise left before a pause is not the front of the
    // next card, and a frame too short to hold a number is no card.
    void noiseNeverSpoilsTheNextCard_data()
    {
        // The first row has no carriage return and vanishes without a word after the pause. The
        // second is a finished frame that is too short, and for that one the operator is told to
        // read the card again.
        QTest::addColumn<QByteArray>("noise");
        QTest::addColumn<QString>("status");
        QTest::newRow("a partial line, then a pause") << QByteArray("@#9x1") << "";
        QTest::newRow("a frame too short for a number")
            << QByteArray("7\r")
            << "카드 리더에서 카드가 아닌 신호를 받아 무시했습니다. 카드를 다시 읽혀 주세요.";
    }
    void noiseNeverSpoilsTheNextCard()
    {
        QFETCH(QByteArray, noise);
        QFETCH(QString, status);
        SerialDesk desk;
        QVERIFY(desk.open("WMR-100"));
        QVERIFY(desk.pair.send(noise));
        // Three gaps leave a wide margin for the partial line to expire. qWait keeps the event
        // loop running, which the reader's timer needs.
        QTest::qWait(3 * attendance::CardReader::FrameGapMs);
        QCOMPARE(desk.screen->lblReader->text(), status);
        QVERIFY(desk.buffered().isEmpty());
        QVERIFY(desk.pair.send("00012\r"));
        // Had "@#9x1" stayed in the buffer, the number would have been cut from "@#9x100012" and
        // given the wrong digits.
        QTRY_COMPARE(desk.visits->members, QStringList{"00012"});
        QVERIFY(desk.messages.shown.isEmpty());
    }

    // A desk busy for a moment while a card arrives reads it whole: what waits
    // in the port is read before a partial line counts as noise.
    void cardArrivingWhileTheDeskIsBusyIsWhole()
    {
        SerialDesk desk;
        QVERIFY(desk.open("WMR-100"));
        QVERIFY(desk.pair.send("000"));
        // Makes sure the first half has been read before the second is sent; otherwise both could
        // arrive together and the pause would not be tested.
        QVERIFY(desk.bufferedSoon([](const QString &text) { return text == "000"; }));
        QVERIFY(desk.pair.send("12\r"));
        // qSleep stops the event loop, unlike qWait. When it resumes, the pause has run out and
        // "12" already waits in the port. Dropping the partial line first would leave "12" alone,
        // too short for a card, and no visit would follow.
        QTest::qSleep(3 * attendance::CardReader::FrameGapMs); // nothing is read meanwhile
        QTRY_COMPARE(desk.visits->members, QStringList{"00012"});
        QVERIFY(desk.messages.shown.isEmpty());
    }

    // One line at the bottom, no message box at each activation, and Enter still
    // presses "방문".
    void portThatCannotBeOpenedIsShownOnce()
    {
        TestAppDir dir;
        // A path in the test's own folder that does not exist, so opening it fails on every
        // machine.
        const QString missing = dir.file("no-such-tty");
        mapPort("COM3", missing);
        TDm *dm = openDesk(dir, "JST1320", "COM3");
        QVERIFY(dm);
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        const QString problem = screen.lblReader->text();
        // The line must name both the port the club chose and the device it stands for, since
        // either may be the wrong one.
        QVERIFY2(problem.contains("COM3") && problem.contains(missing), qPrintable(problem));
        // A second activation tries again and must end in the same line, without adding to it or
        // opening a message box.
        screen.FormActivate();
        QCOMPARE(screen.lblReader->text(), problem);
        QVERIFY(messages.shown.isEmpty());
        Visits visits(screen);
        // Moves from 00001 to 00012, so the recorded visit proves that both the arrow and Enter
        // still work without a reader.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Down);
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        QCOMPARE(visits.members, QStringList{"00012"});
    }

    // A card read under another window of the screen leaves the member list alone
    // (a form may be editing its row) and says so.
    void cardUnderAnotherWindowIsNotHandled()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        TDm *dm = openDesk(dir, "MST1222", "COM1");
        QVERIFY(dm);
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        Visits visits(screen);
        QDialog other(&screen);
        // Fires once exec below has started its loop, so the card arrives while the dialog is the
        // active modal window.
        QTimer::singleShot(0, &other, [&] {
            QVERIFY(pair.send("00012\r"));
            // The line at the bottom is the sign that the card was received. Only then is the
            // dialog closed, so the checks below cannot pass merely because the card was still on
            // its way.
            QTRY_VERIFY(!screen.lblReader->text().isEmpty());
            other.reject();
        });
        other.exec();
        QVERIFY2(screen.lblReader->text().isEmpty(),
                 qPrintable(screen.lblReader->text())); // gone with the window
        // The grid still stands on the first member and no visit was made, so the card was
        // dropped, not kept for later.
        QCOMPARE(dm->DbGomast->text("Gono"), "00001");
        QVERIFY(visits.members.isEmpty());
        QVERIFY(messages.shown.isEmpty());
        // The same card now goes through, which shows that the reader stayed open under the other
        // window.
        QVERIFY(pair.send("00012\r"));
        QTRY_COMPARE(visits.members, QStringList{"00012"});
        QVERIFY(screen.lblReader->text().isEmpty());
    }

    // Opened at every activation without opening twice, closed with the screen.
    void portFollowsTheScreen()
    {
        TestAppDir dir;
        SerialPair pair;
        QVERIFY(pair.start());
        mapPort("COM1", pair.readerEnd());
        QVERIFY(openDesk(dir, "MST1222", "COM1"));
        ScriptedMessages messages;
        {
            TFrmCustomer screen;
            showActive(&screen);
            Visits visits(screen);
            // Half a card is left in the port on purpose. If the second activation opened the port
            // again or emptied its buffer, "12" would arrive without its front and 00012 would not
            // be found.
            QVERIFY(pair.send("000"));
            QTRY_COMPARE(screen.Cards->ApdComPort->serialBuffer(), "000");
            screen.FormActivate();
            screen.btnVisit->setEnabled(true);
            QVERIFY(pair.send("12\r"));
            QTRY_COMPARE(visits.members, QStringList{"00012"});
            QVERIFY(screen.lblReader->text().isEmpty());
            // Leaving the screen must release the device, or the next screen could not count on
            // opening it.
            screen.reject();
            QVERIFY(!screen.Cards->ApdComPort->isOpen());
        }
        // A second screen on the same pair proves that the port can be opened again after the
        // first has closed it.
        TFrmCustomer again;
        showActive(&again);
        QVERIFY2(again.Cards->ApdComPort->isOpen(), qPrintable(again.lblReader->text()));
        // Losing the device while the port is open is reported in the line at the bottom, by port
        // name, and not in a message box.
        pair.unplug();
        QTRY_VERIFY(again.lblReader->text().contains("COM1"));
        QVERIFY(messages.shown.isEmpty());
    }

    // "collected" is what the wedge buffer holds before Enter. With an empty buffer Enter presses
    // the visit button for the member shown, 00001; with digits in it, it looks up a card.
    void keyboardWedge_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QStringList>("visited");
        QTest::addColumn<bool>("asked");
        QTest::newRow("card") << "KBWedge"
                              << "DBGridCust"
                              << "00012"
                              << "00012" << QStringList{"00012"} << false;
        QTest::newRow("card on a detail grid") << "KBWedge"
                                               << "DBGridRegistry"
                                               << "20001"
                                               << "20001" << QStringList{"20001"} << false;
        // A wedge card is not held to five digits: "99" is still looked up and leads to the
        // question, where a short serial frame is dropped as noise.
        QTest::newRow("unknown card") << "KBWedge"
                                      << "DBGridCust"
                                      << "99"
                                      << "99" << QStringList{} << true;
        QTest::newRow("Enter alone") << "KBWedge"
                                     << "DBGridCust"
                                     << ""
                                     << "" << QStringList{"00001"} << false;
        QTest::newRow("letters are not collected") << "KBWedge"
                                                   << "DBGridVisit"
                                                   << "ab"
                                                   << "" << QStringList{"00001"} << false;
        // With a serial reader set up, typed digits are not gathered, so the "2" has no effect and
        // Enter checks in the member shown.
        QTest::newRow("serial reader") << "MST1222"
                                       << "DBGridCust"
                                       << "2"
                                       << "" << QStringList{"00001"} << false;
    }
    void keyboardWedge()
    {
        QFETCH(QString, reader);
        QFETCH(QString, grid);
        QFETCH(QString, typed);
        QFETCH(QString, collected);
        QFETCH(QStringList, visited);
        QFETCH(bool, asked);
        TestAppDir dir;
        TDm *dm = openDesk(dir, reader, "NONE");
        QVERIFY(dm);
        ScriptedMessages messages;
        messages.answerNo();
        TFrmCustomer screen;
        showActive(&screen);
        Visits visits(screen);
        // The rows name their grid by text because the widgets exist only once the screen is made.
        const QHash<QString, DataGrid *> grids{{"DBGridCust", screen.DBGridCust},
                                               {"DBGridVisit", screen.DBGridVisit},
                                               {"DBGridRegistry", screen.DBGridRegistry}};
        DataGrid *focused = grids.value(grid);
        QVERIFY(focused);
        // A detail grid on a hidden tab cannot take the focus, so its tab is brought forward
        // first. The member grid is not a tab, and indexOf gives -1 for it.
        if (screen.DetailTabs->indexOf(focused) >= 0)
            screen.DetailTabs->setCurrentWidget(focused);
        focused->setFocus();
        QTest::keyClicks(focused, typed);
        QCOMPARE(screen.Cards->WedgeBuffer, collected);
        QCOMPARE(dm->DbGomast->text("Gono"), "00001"); // typing never moves the grid
        QTest::keyClick(focused, Qt::Key_Return);
        QCOMPARE(visits.members, visited);
        QCOMPARE(messages.shown, asked ? QStringList{NotFound} : QStringList{});
        // Enter uses up the buffer whatever came of it, so the digits of one card cannot run into
        // the next.
        QVERIFY(screen.Cards->WedgeBuffer.isEmpty());
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Gomast"), 3);
    }

    // The screen's list is not read again for every card, yet a member made at
    // another desk since it was read is found.
    void cardOfMemberAddedAtAnotherDesk()
    {
        TestAppDir dir;
        TDm *dm = openDesk(dir, "KBWedge", "NONE");
        QVERIFY(dm);
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        Visits visits(screen);
        QVERIFY(dm->DbGomast->setIndexName("IGono"));
        // Written over another connection after the screen has read its list, so 00500 is in the
        // database but not in the rows the screen holds. The card can only be found if the lookup
        // goes beyond those rows.
        ReaderConnection(dir.dataDir()).exec("INSERT INTO Gomast (Gono, Name) VALUES ('00500', '라')");
        QTest::keyClicks(screen.DBGridCust, "00500");
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        QCOMPARE(visits.members, QStringList{"00500"});
        QVERIFY(messages.shown.isEmpty());
    }

    void activationEmptiesTheWedgeBuffer()
    {
        TestAppDir dir;
        TDm *dm = openDesk(dir, "KBWedge", "NONE");
        QVERIFY(dm);
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        // "99" belongs to no member, so if it survived the activation, Enter would bring up the
        // question instead of a visit for 00001.
        QTest::keyClicks(screen.DBGridCust, "99");
        QCOMPARE(screen.Cards->WedgeBuffer, "99");
        screen.FormActivate();
        QVERIFY(screen.Cards->WedgeBuffer.isEmpty());
        Visits visits(screen);
        // This is the Enter of the number pad, a different key code from Return, and it must work
        // the same way.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Enter);
        QCOMPARE(visits.members, QStringList{"00001"});
        QVERIFY(messages.shown.isEmpty());
    }

    // Digits left on the list before another window, a question, a button or
    // another member never become a card for a later Enter.
    void strayDigitsDroppedWhenTheListIsLeft_data()
    {
        // "visited" is the member that is current after the step, the one a plain Enter then
        // checks in.
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<QString>("visited");
        QTest::newRow("the search finds another member") << "search"
                                                         << "00012";
        QTest::newRow("the search closed without a member") << "search closed"
                                                            << "00001";
        QTest::newRow("the delete question answered No") << "delete"
                                                         << "00001";
        QTest::newRow("a photo button") << "photo"
                                        << "00001";
        QTest::newRow("the arrow to the next member") << "down"
                                                      << "00012";
    }
    void strayDigitsDroppedWhenTheListIsLeft()
    {
        QFETCH(QString, leaving);
        TestAppDir dir;
        TDm *dm = openDesk(dir, "KBWedge", "NONE");
        QVERIFY(dm);
        // Sorted by number and placed on 00001, the list has 00012 as its next row, which the row
        // with the arrow relies on.
        QVERIFY(dm->DbGomast->setIndexName("IGono"));
        QVERIFY(dm->DbGomast->locate("Gono", "00001"));
        ScriptedMessages messages;
        messages.answerNo();
        TFrmCustomer screen;
        showActive(&screen);
        Visits visits(screen);
        // The digits form the number of a real member, so a buffer that was not emptied would show
        // up as a visit by 20001 instead of passing unnoticed.
        QTest::keyClicks(screen.DBGridCust, "20001");
        if (leaving.startsWith("search")) {
            // For "search closed" the handler chooses no member. Otherwise it picks the search
            // with id 3, under which typing 00012 finds that member.
            onNextModal<TFrmGoFind>([closed = leaving != "search"](TFrmGoFind &find) {
                if (!closed) {
                    find.rgFind->button(3)->click();
                    QTest::keyClicks(find.edtFind, "00012");
                    QTest::keyClick(find.edtFind, Qt::Key_Return);
                }
            });
            QTest::keyClick(screen.DBGridCust, Qt::Key_Space);
        } else if (leaving == "delete") {
            QTest::keyClick(screen.DBGridCust, Qt::Key_Delete);
        } else if (leaving == "photo") {
            QTest::mouseClick(screen.DetailPanel->btnPhotoFile, Qt::LeftButton);
        } else {
            QTest::keyClick(screen.DBGridCust, Qt::Key_Down);
        }
        // The button or window may have taken the focus; Enter has to reach the grid for the test
        // to mean anything.
        screen.DBGridCust->setFocus();
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        // Joining the list makes a second, unwanted visit visible too, as in "00012,20001".
        QTEST(visits.members.join(','), "visited");
        // Only the question about an unknown card is ruled out, because the delete row shows a
        // question of its own.
        QVERIFY(!messages.shown.contains(NotFound));
    }

    // With the club's phone-digit visits on, exactly four digits and Enter are
    // the last four of a mobile number; a card of another length reads as before.
    void phoneDigits_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("phoneVisit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("visited");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("one member") << "NONE" << true << "5678" << QStringList{"00012"} << QStringList{};
        // 1111 also stands in the middle of 00001's number, 010-1111-2222, but only 20001's number
        // ends in it, so this row proves that the last four digits are compared.
        QTest::newRow("one member, keyboard wedge")
            << "KBWedge" << true << "1111" << QStringList{"20001"} << QStringList{};
        QTest::newRow("a card of five digits")
            << "KBWedge" << true << "20001" << QStringList{"20001"} << QStringList{};
        QTest::newRow("no member") << "NONE" << true << "0000" << QStringList{}
                                   << QStringList{"일치하는 회원이 없습니다."};
        // Without a wedge reader, three digits are neither a phone search nor a card, so Enter
        // acts as if nothing had been typed.
        QTest::newRow("three digits: the member shown")
            << "NONE" << true << "567" << QStringList{"00001"} << QStringList{};
        QTest::newRow("setting off: the member shown")
            << "NONE" << false << "5678" << QStringList{"00001"} << QStringList{};
        // The same four digits become a card number when the setting is off, and as no member has
        // the number 5678, the question follows.
        QTest::newRow("setting off: a card")
            << "KBWedge" << false << "5678" << QStringList{} << QStringList{NotFound};
    }
    void phoneDigits()
    {
        QFETCH(QString, reader);
        QFETCH(bool, phoneVisit);
        QFETCH(QString, typed);
        QFETCH(QStringList, visited);
        QFETCH(QStringList, shown);
        TestAppDir dir;
        TDm *dm = openDesk(dir, reader, "NONE");
        QVERIFY(dm);
        QVERIFY(setPhones(dm, phoneVisit));
        ScriptedMessages messages;
        messages.answerNo();
        TFrmCustomer screen;
        showActive(&screen);
        Visits visits(screen);
        QTest::keyClicks(screen.DBGridCust, typed);
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        QCOMPARE(visits.members, visited);
        QCOMPARE(messages.shown, shown);
        // Digits typed for a phone search are used up by Enter like those of a card.
        QVERIFY(screen.Cards->WedgeBuffer.isEmpty());
    }

    // Several members share the digits: the most recent visitor on top, Enter
    // checks in the one chosen, Esc none.
    void phoneDigitsOfSeveralMembers()
    {
        TestAppDir dir;
        TDm *dm = openDesk(dir, "NONE", "NONE");
        QVERIFY(dm);
        // Gives 00001 a number that also ends in 5678. Its middle part has three digits and not
        // four, so the match must count from the end.
        QVERIFY(setPhones(dm, true, "011-555-5678"));
        // 00012 has a last visit and 00001 has none, so 00012 belongs on top, although 00001 comes
        // first by number.
        ReaderConnection(dir.dataDir())
            .exec("UPDATE Gomast SET LastDate = '2024-05-01' WHERE Gono = '00012'");
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        // Starts on the member who does not share the digits, so a visit by 00001 can only come
        // from the choice in the list.
        QVERIFY(dm->DbGomast->locate("Gono", "20001"));
        Visits visits(screen);

        QStringList listed;
        onceOpened<TFrmPhoneMembers>([&](TFrmPhoneMembers &pick) {
            for (int row = 0; row < pick.GridMembers->rowCount(); ++row)
                listed << pick.GridMembers->item(row, 0)->text() + ' ' +
                              pick.GridMembers->item(row, 1)->text();
            // The list opens on its first row, 00012. One step down reaches 00001, so the visit
            // follows the chosen row and not the top one.
            QTest::keyClick(pick.GridMembers, Qt::Key_Down);
            QTest::keyClick(pick.GridMembers, Qt::Key_Return);
        });
        QTest::keyClicks(screen.DBGridCust, "5678");
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        QCOMPARE(listed, (QStringList{"나 00012", "가 00001"}));
        QCOMPARE(visits.members, QStringList{"00001"});

        onceOpened<TFrmPhoneMembers>(
            [](TFrmPhoneMembers &pick) { QTest::keyClick(pick.GridMembers, Qt::Key_Escape); });
        QTest::keyClicks(screen.DBGridCust, "5678");
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        // Still the single visit from the first round: Esc adds none, neither for a listed member
        // nor for the one shown in the grid.
        QCOMPARE(visits.members, QStringList{"00001"});
        QVERIFY(messages.shown.isEmpty());
    }

    // All the way: the member's check-in window and the visit on disk.
    void phoneDigitsCheckIn()
    {
        TestAppDir dir;
        TDm *dm = openDesk(dir, "NONE", "NONE");
        QVERIFY(dm);
        QVERIFY(setPhones(dm, true));
        ReaderConnection disk(dir.dataDir());
        // The kind makes this a coupon check-in, which opens TFrmVisit2, and two uses leave one to
        // be counted down to.
        disk.exec("UPDATE Gomast SET Gubun = '쿠폰회원', Jancount = 2 WHERE Gono = '00012'");
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QString verdict;
        onceOpened<attendance::TFrmVisit2>([&](attendance::TFrmVisit2 &window) {
            verdict = window.lines.value(1)->text();
            window.accept();
        });
        QTest::keyClicks(screen.DBGridCust, "5678");
        QTest::keyClick(screen.DBGridCust, Qt::Key_Return);
        QTRY_VERIFY(!verdict.isEmpty());
        // Nothing follows the label but its spaces, because this member has no locker.
        QCOMPARE(verdict, "락카번호:  ");
        QCOMPARE(disk.scalar("SELECT count(*) FROM Visit WHERE Gono = '00012'").toInt(), 1);
        // Two uses less this visit leave 1. Together with the single visit row it shows that the
        // search by phone digits charges the coupon exactly once.
        QCOMPARE(disk.scalar("SELECT Jancount FROM Gomast WHERE Gono = '00012'").toInt(), 1);
        QVERIFY(messages.shown.isEmpty());
    }
};

QTEST_MAIN(TestCardReaders)
#include "test_card_readers.moc"
