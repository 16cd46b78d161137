/*
 * Drives the message-sending window from outside: tests fill its fields, click its buttons and
 * compare what reached a practice gateway, the log, the counters and the message boxes. Each test
 * starts from a fresh application directory, database, message recorder and gateway, with the
 * clock held at one moment, so exact times can be compared. Most sending tests add members first,
 * let readyWindow open the list and connect, then send and wait, because batches and their results
 * arrive through the event loop. Settings are written before the window is built, since it looks
 * for the gateway library while being constructed.
 */
#include "messaging/ui/TFrmXroshot.h"

#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "messaging/ui/EmoticonGrid.h"
#include "messaging/ui/RecipientModel.h"
#include "messaging/ui/RecipientPage.h"
#include "messaging/ui/ReservationBoxes.h"
#include "messaging/ui/SavedTextsBox.h"
#include "messaging/ui/SmsPage.h"
#include "messaging/ui/TFrmDspWeb.h"
#include "messaging/ui/VoicePage.h"
#include "reports/ui/TFrmAnalyze.h"
#include "tests/support/PracticeGateway.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SntpResponder.h"
#include "tests/support/TestAppDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

using namespace app;
using namespace messaging;

namespace {

// The moment the clock is held at. Expected reservation times are worked out from it, such as
// 09:04:19 for a send without a reservation.
const QDateTime Now(QDate(2024, 5, 10), QTime(9, 0));
// The start of the closing message. When some recipients were not sent to, more text follows it,
// so a test picks between matching the whole message and matching this part of it.
const QString Done = "전송요청을 완료하였습니다....";

// A statement with its values; without any it runs as it is (a server prepares no DDL).
void exec(const QString &sql, const QVariantList &values = {})
{
    // QVERIFY2 leaves only the function it stands in. After a failed statement the calling test is
    // marked as failed but carries on with its next line.
    QSqlQuery q(Dm->Database);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        ok = q.exec();
    }
    QVERIFY2(ok, qPrintable(sql + ": " + q.lastError().text()));
}

// The member number doubles as Post1, and Dmyn marks the member as one who receives mailings.
// Numbers are stored with their dashes, so the window has to strip them.
void addMember(const QString &gono, const QString &name, const QString &tel1, const QString &handphone)
{
    exec("INSERT INTO Gomast (Gono, Name, Tel1, HandPhone, Dmyn, Post1) VALUES (?, ?, ?, ?, '발송함', ?)",
         {gono, name, tel1, handphone, gono});
}

// Members "회원1".."회원n", each with the mobile number 010-0000-nnnn.
void addMembers(int count)
{
    // One list per column, bound whole: execBatch runs the INSERT once for each position in the
    // lists, so the three must stay the same length.
    QVariantList gono;
    QVariantList name;
    QVariantList handphone;
    for (int i = 1; i <= count; ++i) {
        // Zero-padded to five digits, so that ordering by Gono as text gives the members in number
        // order: 00002 comes before 00010.
        gono << QString("%1").arg(i, 5, 10, QChar('0'));
        name << QString("회원%1").arg(i);
        handphone << QString("010-0000-%1").arg(i, 4, 10, QChar('0'));
    }
    QSqlQuery q(Dm->Database);
    q.prepare("INSERT INTO Gomast (Gono, Name, HandPhone, Dmyn) VALUES (?, ?, ?, '발송함')");
    q.addBindValue(gono);
    q.addBindValue(name);
    q.addBindValue(handphone);
    QVERIFY2(q.execBatch(), qPrintable(q.lastError().text()));
}

// The recipient string the gateway should receive for members from..to, as name:number; pairs.
// Member 7 gives "회원7:01000000007;", which is 010-0000-0007 without dashes. The three-digit
// padding agrees with addMembers up to member 999.
QString entries(int from, int to)
{
    QString text;
    for (int i = from; i <= to; ++i)
        text += QString("회원%1:01000000%2;").arg(i).arg(i, 3, 10, QChar('0'));
    return text;
}

// The mailing list as the viewer opens it, in member order.
void openMailingList()
{
    // The window's read button takes its members from this open query, so they have to be in the
    // table before this runs.
    Dm->DmQuery->setSql("SELECT Gono, Name, Tel1, HandPhone FROM Gomast ORDER BY Gono");
    QVERIFY2(Dm->DmQuery->open(), qPrintable(Dm->DmQuery->lastError()));
}

// Counts lines equal to the given text from end to end; a line that merely contains it does not
// count.
int countLines(const QPlainTextEdit *memo, const QString &line)
{
    return int(memo->toPlainText().split('\n').count(line));
}

} // namespace

// The private slots are the tests, run in the order they are declared, with init before and
// cleanup after each one, and once more for each data row. The private functions above them are
// not run as tests; they are the steps the tests share.
class TestMessageWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;
    // Answers the message boxes and records their texts in shown. It is made anew for each test,
    // so shown starts out empty and can be compared as a whole list.
    std::unique_ptr<ScriptedMessages> m_messages;
    // Plays the service. set changes how it behaves before or between sends, and sentBatches
    // returns the batches it accepted, not the ones it refused.
    std::unique_ptr<PracticeGateway> m_gateway;

    void writeSettings(const QString &xroshot)
    {
        m_dir->writeFile("Kinetrum.ini", ("[Xroshot]\n" + xroshot).toUtf8());
    }
    // Points the window at the practice library. Without a time server the window goes by the
    // application's own clock. init calls this with the defaults, and a test that needs other
    // values calls it again before building its window.
    void useGateway(const QString &timeServer = {}, int batchWait = 5)
    {
        writeSettings(QString("Library=%1\nBatchWait=%2\nTimeServer=%3\n")
                          .arg(PracticeGateway::libraryPath())
                          .arg(batchWait)
                          .arg(timeServer));
    }

    // Returns nothing so that QVERIFY, which leaves by a plain return, can be used in it;
    // readyWindow returns a pointer and could not hold the check itself.
    void connectAccount(TFrmXroshot &window)
    {
        window.UserIDEdit->setText("practice");
        window.UserPwdEdit->setText("practice");
        window.BindBtn->click();
        QVERIFY(window.isConnected());
    }

    // A window on the mailing list, connected, with a subject, reply number and text.
    std::unique_ptr<TFrmXroshot> readyWindow()
    {
        // The query must be open before btnReadList is clicked below, and each recipient read
        // comes in ticked, so the window returned here is ready to send to all of them.
        openMailingList();
        auto window = std::make_unique<TFrmXroshot>(nullptr);
        window->show();
        connectAccount(*window);
        window->recipientPage->btnReadList->click();
        window->smsPage->edtSmsSubject->setText("휴관 안내");
        window->smsPage->CallbackSms->setText("0212345678");
        window->smsPage->edtSMS->setPlainText("내일은 휴관입니다");
        return window;
    }

    // Waits for the closing message by part of its text, so it also ends when some recipients were
    // left out. At that point the batches have been handed over, but their results may still be
    // coming in, which is why callers wait on the counters with QTRY_COMPARE.
    void sendSms(TFrmXroshot &window)
    {
        window.smsPage->btnSendSms->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_messages->shown.filter(Done).isEmpty(), 10000);
    }

private slots:
    // Runs once, before the first test. The variable has to be set before a browser view starts
    // its engine, because it is read at that start.
    void initTestCase()
    {
        // The embedded browser refuses to start its sandbox for root.
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    void init()
    {
        // The clock is fixed first so that whatever is created below already sees Now. useGateway
        // comes last because it writes into m_dir.
        Clock::setFixed(Now);
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
        m_messages = std::make_unique<ScriptedMessages>();
        m_gateway = std::make_unique<PracticeGateway>();
        // A short delay keeps the runs quick while results still arrive later than the call that
        // sent the batch.
        m_gateway->set("delayMs", "5");
        useGateway();
    }
    // Takes things down in the reverse order of init. Windows are locals of the test functions, so
    // they are gone before the gateway, the messages and the directory they use.
    void cleanup()
    {
        m_gateway.reset();
        m_messages.reset();
        m_dir.reset();
        Clock::clearFixed();
    }

    // Checks the window as it stands before connecting: captions, defaults and which controls are
    // off. Nothing is typed or clicked here.
    void layout()
    {
        TFrmXroshot window(nullptr);
        QCOMPARE(window.windowTitle(), "크로샷 메세지  전송 프로그램");
        QStringList pages;
        for (int i = 0; i < window.PageControl1->count(); ++i)
            pages << window.PageControl1->tabText(i);
        QCOMPARE(pages, (QStringList{"전송 명단  ", "문자  메세지   ", "음성 메세지  ",
                                     "전송결과(Message Log)  ", "전송실패 명단"}));
        QCOMPARE(window.PageControl1->currentWidget(), window.smsPage);
        QStringList captions;
        for (const QPushButton *button :
             {window.BindBtn, window.BitBtn8, window.BitBtn5, window.BitBtn6, window.BitBtn7, window.BitBtn1})
            captions << button->text();
        QCOMPARE(captions, (QStringList{"크로샷 접속", "신규 가입", "개인정보 변경", "전송 결과 확인",
                                        "이용 요금 조회", "닫기"}));
        for (const QLabel *counter : {window.dspsucess, window.dspfaild, window.dsptotal})
            QCOMPARE(counter->text(), "0");
        QCOMPARE(window.UserPwdEdit->echoMode(), QLineEdit::Password);

        const EmoticonGrid *emoticons = window.smsPage->AdvGrid1;
        QCOMPARE(emoticons->rowCount(), 11);
        QCOMPARE(emoticons->columnCount(), 5);
        QCOMPARE(emoticons->item(0, 0)->text(), "*^^*");
        QCOMPARE(emoticons->item(1, 3)->text(), "(( > < ))");
        QCOMPARE(emoticons->item(5, 1)->text(), "＼(`0`ㆀ)");
        QCOMPARE(emoticons->item(10, 3)->text(), "☞");
        QCOMPARE(emoticons->item(10, 4)->text(), "");

        QCOMPARE(window.smsPage->dspLength->text(), "0/80 Byte");
        QCOMPARE(window.voicePage->dspTTSLength->text(), "0/1,000 Byte");
        // Both send buttons stay off until an account is connected.
        QVERIFY(!window.smsPage->btnSendSms->isEnabled());
        QVERIFY(!window.voicePage->btnSendTTS->isEnabled());
        const ReservationBoxes *reservation = window.smsPage->reservation;
        QCOMPARE(reservation->hour->count(), 24);
        QCOMPARE(reservation->hour->itemText(23), "23");
        // The hour offered at the start is that of the fixed clock, 09:00.
        QCOMPARE(reservation->hour->currentText(), "09");
        QStringList minutes;
        for (int i = 0; i < reservation->minute->count(); ++i)
            minutes << reservation->minute->itemText(i);
        QCOMPARE(minutes, (QStringList{"00", "10", "20", "30", "40", "50"}));
        // The date can't be edited until the reservation box is ticked;
        // reservationFollowsTheTimeServer covers the ticked state.
        QVERIFY(!reservation->date->isEnabled());
        QCOMPARE(window.voicePage->AnserCnt->currentText(), "0");
        QCOMPARE(window.voicePage->AnserCnt->count(), 5);
        QVERIFY(!window.voicePage->AnserCnt->isEnabled());
        QVERIFY(window.voicePage->selectHome->isChecked());
        QCOMPARE(window.smsPage->savedTexts->comEmoticon->placeholderText(), "선택");
        QCOMPARE(window.smsPage->savedTexts->comEmoticon->itemText(6), "안내&홍보");
        QStringList headers;
        for (int c = 0; c < RecipientModel::ColumnCount; ++c)
            headers << window.recipientPage->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{"순번", "선택", "성명", "이동전화", "전화번호"}));

        // Every box carries its label for screen readers (a drop-down's own line edit is the drop-down).
        const auto isBox = [](QWidget *w) {
            return (qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w->parentWidget())) ||
                   qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QComboBox *>(w) ||
                   qobject_cast<QTableView *>(w);
        };
        // findChildren descends through all levels, so it also finds widgets inside popups. Those
        // belong to windows of their own, and the comparison with window() leaves them out.
        for (QWidget *box : window.findChildren<QWidget *>())
            if (box->window() == &window && isBox(box))
                QVERIFY2(!box->accessibleName().isEmpty(), qPrintable(box->objectName()));
    }

    void keys()
    {
        TFrmXroshot window(nullptr);
        // Focus checks need the window to be shown and active, since keyboard focus is given only
        // within the active window.
        showActive(&window);
        QLineEdit *reply = window.smsPage->CallbackSms;
        window.PageControl1->setCurrentWidget(window.smsPage);
        reply->setFocus();
        // The field keeps digits only: the dash and the "a" are dropped, so "02-12a3" leaves
        // "02123". Backspace still has to get through that filter.
        QTest::keyClicks(reply, "02-12a3");
        QCOMPARE(reply->text(), "02123");
        QTest::keyClick(reply, Qt::Key_Backspace);
        QCOMPARE(reply->text(), "0212");
        // Return does nothing to the focus here, unlike in the password field, where it connects.
        QTest::keyClick(reply, Qt::Key_Return);
        QVERIFY(reply->hasFocus());
        // The up and down arrows walk through the fields: from the reply number, down leads to the
        // text and up to the subject.
        QCOMPARE(focusOrder(&window, "CallbackSms", 1, Qt::Key_Down), (QStringList{"CallbackSms", "edtSMS"}));
        QCOMPARE(focusOrder(&window, "CallbackSms", 1, Qt::Key_Up),
                 (QStringList{"CallbackSms", "edtSmsSubject"}));
        QCOMPARE(focusOrder(&window, "edtSmsSubject", 1), (QStringList{"edtSmsSubject", "CallbackSms"}));
        QCOMPARE(focusOrder(&window, "UserIDEdit", 1), (QStringList{"UserIDEdit", "UserPwdEdit"}));
    }

    // With no Library setting the window looks for its default library in the application
    // directory, and the log must name the path it tried.
    void withoutTheGatewayNothingCanBeSent()
    {
        writeSettings("BatchWait=5\n");
        addMember("00001", "김철수", "", "010-1234-5678");
        openMailingList();
        TFrmXroshot window(nullptr);
        const QString log = window.OutputEdit->toPlainText();
        QVERIFY2(log.contains("설치되어 있지 않습니다"), qPrintable(log));
        QVERIFY2(log.contains(m_dir->file("x_msggate_r.so")), qPrintable(log));
        QVERIFY(!window.BindBtn->isEnabled());
        window.UserIDEdit->setText("practice");
        window.UserPwdEdit->setText("practice");
        // click() does nothing on a disabled button, so the handler is called directly to show
        // that it refuses by itself as well. The same goes for btnSendSmsClick below, which is
        // called with a recipient already read in.
        window.BindBtnClick();
        QVERIFY(!window.isConnected());
        QVERIFY(!window.smsPage->btnSendSms->isEnabled());
        window.recipientPage->btnReadList->click();
        window.btnSendSmsClick();
        QVERIFY(m_gateway->sentBatches().isEmpty());
        // Closing must also work when no gateway was ever loaded.
        window.reject();
    }

    // Being connected and being allowed to send are separate. In these rows sending opens for
    // state 2 with payment method 23 or 25; another state or method still connects but leaves the
    // send buttons off and explains why in a message. A wrong password does neither, and is told
    // in the log alone.
    void connecting_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("payMethod");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("sendAllowed");
        QTest::addColumn<QString>("message");
        QTest::newRow("good") << "practice"
                              << "2"
                              << "23" << true << true << "";
        QTest::newRow("payment method 25") << "practice"
                                           << "2"
                                           << "25" << true << true << "";
        QTest::newRow("other payment method")
            << "practice"
            << "2"
            << "22" << true << false << "전화요금 합산 청구 등록 후 이용하세요";
        QTest::newRow("state not 2") << "practice"
                                     << "1"
                                     << "23" << true << false << "전화요금 합산 청구 등록 후 이용하세요";
        QTest::newRow("wrong password") << "wrong"
                                        << "2"
                                        << "23" << false << false << "";
    }
    void connecting()
    {
        QFETCH(QString, password);
        QFETCH(QString, state);
        QFETCH(QString, payMethod);
        QFETCH(bool, connected);
        QFETCH(bool, sendAllowed);
        QFETCH(QString, message);
        m_gateway->set("state", state);
        m_gateway->set("payMethod", payMethod);
        TFrmXroshot window(nullptr);
        showActive(&window);
        window.UserIDEdit->setText("practice");
        window.UserPwdEdit->setText(password);
        window.UserPwdEdit->setFocus();
        // Connects by Return in the password field, where connectAccount uses the button, so both
        // ways in are covered.
        QTest::keyClick(window.UserPwdEdit, Qt::Key_Return);

        QCOMPARE(window.isConnected(), connected);
        QCOMPARE(window.smsPage->btnSendSms->isEnabled(), sendAllowed);
        QCOMPARE(window.voicePage->btnSendTTS->isEnabled(), sendAllowed);
        QCOMPARE(window.BindBtn->isEnabled(), !connected);
        QCOMPARE(window.BindBtn->text(), connected ? "접속 완료" : "크로샷 접속");
        // value(0) gives an empty string when nothing was shown, so rows with an empty message
        // expect silence.
        QCOMPARE(m_messages->shown.value(0), message);
        const QStringList log = window.OutputEdit->toPlainText().split('\n');
        if (!connected) {
            // A failed login writes this one line and nothing else, and no account details follow.
            QCOMPARE(log, QStringList{"로그인   : (XR)잘못된 비밀번호(BIND)"});
            return;
        }
        QCOMPARE(log.value(0), "로그인   : (XR)성공");
        QVERIFY(log.contains("  크로샷번호   = 0212345678"));
        QVERIFY(log.contains("  발송용이름   = 연습용"));
        QVERIFY(log.contains("  결제방법      = " + payMethod));
        QVERIFY(log.contains("  현재잔액      = 100000"));
        // The user id is the same word as the password in the rows that get here, so this keeps
        // both of them out of the log.
        QVERIFY(!window.OutputEdit->toPlainText().contains(password));
    }

    // The mailing list of report 101, through the viewer's "메세지" button.
    void readsTheMailingListOfAMemberReport()
    {
        // Each member tries one rule. The space in the first name is removed. The second has only
        // a seven-digit number without an area code, so no usable number remains and the member is
        // dropped. An empty name becomes "성명없음". The fourth loses ":" and ";" from the name, since
        // these separate the entries sent to the gateway, and loses a mobile number that lacks its
        // prefix. The fifth is marked as not receiving mailings.
        addMember("00001", "김 철수", "02-123-4567", "010-1234-5678");
        addMember("00002", "이영희", "123-4567", "");
        addMember("00003", "", "", "011-234-5678");
        addMember("00004", "박:민;수", "031-234-5678", "1234-5678");
        exec("INSERT INTO Gomast (Gono, Name, HandPhone, Dmyn) VALUES ('00005', '최민호', '010-9999-8888', "
             "'발송안함')");
        reports::ReportState state;
        state.code = 101;
        reports::TFrmAnalyze viewer(nullptr, state);
        viewer.RunReport();
        QList<QStringList> rows;
        QString count;
        // Registered before the click below, because the window opens modally and the click
        // returns only after it has closed. The cells are copied out here and compared afterwards.
        onNextModal<TFrmXroshot>([&](TFrmXroshot &window) {
            window.recipientPage->btnReadList->click();
            const RecipientModel *model = window.recipientPage->model();
            for (int row = 0; row < model->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < RecipientModel::ColumnCount; ++column)
                    cells << model->index(row, column).data().toString();
                // The tick is held as a check state, not as text, so the cell is replaced by "v"
                // or an empty string to make it comparable.
                cells[RecipientModel::TickColumn] =
                    model->index(row, RecipientModel::TickColumn).data(Qt::CheckStateRole).toInt() ==
                            Qt::Checked
                        ? "v"
                        : "";
                rows << cells;
            }
            count = window.recipientPage->DspTotalSu->text();
            // Four members were read, though three are listed: the bar counts the second one, who
            // was dropped for lack of a number, but not the fifth, who never came out of the
            // report.
            QCOMPARE(window.recipientPage->ProgressBar1->value(), 4);
        });
        viewer.btnMessage->click();
        // The running number counts the rows kept, so it goes on as 1, 2, 3 across the dropped
        // member.
        QCOMPARE(rows, (QList<QStringList>{{"1", "v", "김철수", "01012345678", "021234567"},
                                           {"2", "v", "성명없음", "0112345678", ""},
                                           {"3", "v", "박민수", "", "0312345678"}}));
        QCOMPARE(count, "3");
    }

    // A batch holds at most 100 recipients, so 250 members make batches of 100, 100 and 50. The
    // recipient strings are compared whole, which shows that nobody is lost, repeated or moved at
    // the borders.
    void sends250RecipientsInThreeBatches()
    {
        addMembers(250);
        auto window = readyWindow();
        QCOMPARE(window->recipientPage->DspTotalSu->text(), "250");
        sendSms(*window);

        const QList<QJsonObject> sent = m_gateway->sentBatches();
        QCOMPARE(sent.size(), 3);
        const QList<std::pair<int, int>> ranges{{1, 100}, {101, 200}, {201, 250}};
        for (int i = 0; i < 3; ++i) {
            const QJsonObject &batch = sent[i];
            QCOMPARE(batch["batch"].toInt(), i + 1);
            QCOMPARE(batch["kind"].toString(), "SMS");
            QCOMPARE(batch["count"].toInt(), ranges[i].second - ranges[i].first + 1);
            QCOMPARE(batch["recipients"].toString(), entries(ranges[i].first, ranges[i].second));
            // Without a reservation the send time is still filled in: 4 minutes 19 seconds after
            // the clock, here 09:00:00 plus that, 09:04:19. All three batches carry the same time.
            QCOMPARE(batch["reservation"].toString(), "20240510090419");
            QCOMPARE(batch["reply"].toString(), "0212345678");
            QCOMPARE(batch["subject"].toString(), "휴관 안내");
            QCOMPARE(batch["sms"].toString(), "내일은 휴관입니다");
            QCOMPARE(batch["voice"].toString(), "");
            QCOMPARE(batch["answers"].toInt(), 0);
        }
        // The bar counts batches, not recipients.
        QCOMPARE(window->smsPage->SMSBar1->value(), 3);
        QCOMPARE(window->PageControl1->currentWidget(), window->OutputEdit);
        // After a send, only the button of the page that sent goes off; the other kind of message
        // can still go out to the same list.
        QVERIFY(!window->smsPage->btnSendSms->isEnabled());
        QVERIFY(window->voicePage->btnSendTTS->isEnabled());

        // The results come in after the closing message, so the first counter is waited for. Once
        // it reads 250 all three batches have reported, and the others can be compared at once.
        QTRY_COMPARE(window->dspsucess->text(), "250");
        QCOMPARE(window->dsptotal->text(), "250");
        QCOMPARE(window->dspfaild->text(), "0");
        QCOMPARE(countLines(window->OutputEdit, "전송결과 : (XR)성공"), 3);
        QVERIFY(window->OutputEdit->toPlainText().contains("  발송회차 = 003  부과요금 = 1,000"));
        QVERIFY(window->userList->toPlainText().isEmpty());
    }

    // Space ticks or clears the row under the cursor, in any column; the two
    // buttons tick and clear every row.
    void ticksByKeyAndButton()
    {
        addMembers(3);
        auto window = readyWindow();
        // Reads the ticks from the model anew at each call, since these are what a send goes by.
        const auto ticked = [&window] {
            QList<bool> ticks;
            for (const Recipient &recipient : window->recipientPage->model()->rows())
                ticks << recipient.ticked;
            return ticks;
        };
        QTableView *grid = window->recipientPage->AdvGrid;
        window->PageControl1->setCurrentWidget(window->recipientPage);
        grid->setFocus();
        // The second of the three rows, with the cursor in the name column, not in the tick
        // column.
        grid->setCurrentIndex(grid->model()->index(1, RecipientModel::NameColumn));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(ticked(), (QList<bool>{true, false, true}));
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(ticked(), (QList<bool>{true, true, true}));
        window->recipientPage->btnUntickAll->click();
        QCOMPARE(ticked(), (QList<bool>{false, false, false}));
        window->recipientPage->btnTickAll->click();
        QCOMPARE(ticked(), (QList<bool>{true, true, true}));
    }

    void refusedBatchIsSkippedAfterFourTries()
    {
        // Makes the gateway refuse batch 2 four times, which uses up the tries the window allows
        // for one batch. It then goes on to batch 3 instead of stopping.
        m_gateway->set("refuse", "2x4");
        addMembers(250);
        auto window = readyWindow();
        sendSms(*window);
        QCOMPARE(countLines(window->OutputEdit, "발송 [2] : 크로샷 데이타 전송 에러(F)"), 4);
        const QList<QJsonObject> sent = m_gateway->sentBatches();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0]["batch"].toInt(), 1);
        // The numbering keeps its gap: batch 3 stays 3 though it is the second one accepted. With
        // batches of 100 and 50 taken, the successes come to 150.
        QCOMPARE(sent[1]["batch"].toInt(), 3);
        QTRY_COMPARE(window->dspsucess->text(), "150");
        // The hundred the gateway never took count as failed, are listed, and the end says so.
        QCOMPARE(window->dspfaild->text(), "100");
        QCOMPARE(window->dsptotal->text(), "250");
        QCOMPARE(window->userList->toPlainText(), entries(101, 200));
        QCOMPARE(countLines(window->OutputEdit,
                            "발송 [2] : 네 번 거부되어 보내지 않았습니다 (100명, 전송실패 명단)"),
                 1);
        QCOMPARE(
            m_messages->shown.filter(Done),
            QStringList{Done +
                        "\r\r100명에게는 보내지 못했습니다. \"전송실패 명단\"의 회원에게 다시 보내세요."});
    }

    // Unlike a refusal, batch 1 is accepted here and fails only in its result, so it is not tried
    // again and the closing message is the usual one. Its 100 recipients must still end up in the
    // failure list.
    void failedBatchReachesTheFailureList()
    {
        m_gateway->set("fail", "1:6");
        addMembers(250);
        auto window = readyWindow();
        sendSms(*window);
        // The total is waited for because it reaches 250 only when the failed batch and the good
        // ones have all reported; successes alone stop at 150.
        QTRY_COMPARE(window->dsptotal->text(), "250");
        QCOMPARE(window->dspfaild->text(), "100");
        QCOMPARE(window->dspsucess->text(), "150");
        QVERIFY(window->userList->toPlainText().contains(entries(1, 100)));
        // Member 101 is the first of the next batch, so this catches a list that runs past the
        // failed one.
        QVERIFY(!window->userList->toPlainText().contains(entries(101, 101)));
        QCOMPARE(countLines(window->OutputEdit, "전송결과 : (XR)데이타 오류 혹은 일반적인 실패"), 1);
    }

    // Members with a home number, a mobile one or both: which the voice message calls.
    void voiceSendCallsTheChosenNumberFirst_data()
    {
        QTest::addColumn<bool>("mobileFirst");
        QTest::addColumn<QString>("recipients");
        // Only "가" has both numbers, so only that entry changes with the choice. "나" has just a
        // mobile number and "다" just a home number, and each is called on what there is, whichever
        // kind was chosen.
        QTest::newRow("전화번호") << false << "가:021234567;나:01022223333;다:0314445555;";
        QTest::newRow("이동전화") << true << "가:01011112222;나:01022223333;다:0314445555;";
    }
    void voiceSendCallsTheChosenNumberFirst()
    {
        QFETCH(bool, mobileFirst);
        QFETCH(QString, recipients);
        addMember("00001", "가", "02-123-4567", "010-1111-2222");
        addMember("00002", "나", "", "010-2222-3333");
        addMember("00003", "다", "031-444-5555", "");
        auto window = readyWindow();
        VoicePage *voice = window->voicePage;
        (mobileFirst ? voice->selectMobile : voice->selectHome)->setChecked(true);
        voice->edtTtsSubject->setText("설문");
        voice->CallbackTts->setText("0298765432");
        voice->edtTTS->setPlainText("동의하시면 1번을 누르십시오");
        // Ticked before the count is set, because the count box is disabled until answers are
        // asked for.
        voice->Anser->setChecked(true);
        voice->AnserCnt->setCurrentText("3");
        voice->btnSendTTS->click();
        // contains on a string list compares whole entries, so this also proves that the closing
        // message carried no note about recipients left out.
        QTRY_VERIFY(m_messages->shown.contains(Done));
        const QList<QJsonObject> sent = m_gateway->sentBatches();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0]["kind"].toString(), "TTS");
        QCOMPARE(sent[0]["recipients"].toString(), recipients);
        QCOMPARE(sent[0]["count"].toInt(), 3);
        QCOMPARE(sent[0]["answers"].toInt(), 3);
        // The text travels in the voice field and the SMS field stays empty; for an SMS it is the
        // other way round.
        QCOMPARE(sent[0]["voice"].toString(), "동의하시면 1번을 누르십시오");
        QCOMPARE(sent[0]["sms"].toString(), "");
        QCOMPARE(sent[0]["reply"].toString(), "0298765432");
        QVERIFY(!voice->btnSendTTS->isEnabled());
        QVERIFY(window->smsPage->btnSendSms->isEnabled());
    }

    // Each row breaks one condition and keeps the others valid, so the message shows which check
    // stopped the send. The subject is a single space, which counts as empty.
    void checksStopTheSend_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("message");
        QTest::newRow("no one") << "제목"
                                << "0212345678"
                                << "본문" << true << "전송할 인원이 없습니다.";
        QTest::newRow("no subject") << " "
                                    << "0212345678"
                                    << "본문" << false
                                    << "문자제목이 입력되지 않았습니다.\r문자제목을 입력하세요";
        QTest::newRow("no reply number")
            << "제목"
            << ""
            << "본문" << false << "회신번호가 입력되지 않았습니다.\r회신번호를 내용를 입력하세요";
        QTest::newRow("no text") << "제목"
                                 << "0212345678"
                                 << "" << false
                                 << "전송할 내용이 입력되지 않았습니다.\r전송할 내용를 입력하세요";
    }
    void checksStopTheSend()
    {
        QFETCH(QString, subject);
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(bool, untick);
        QFETCH(QString, message);
        addMembers(3);
        auto window = readyWindow();
        if (untick)
            window->recipientPage->btnUntickAll->click();
        window->smsPage->edtSmsSubject->setText(subject);
        window->smsPage->CallbackSms->setText(reply);
        window->smsPage->edtSMS->setPlainText(text);
        window->smsPage->btnSendSms->click();
        // Compares the whole list: one message and no more, so the first failed check ends the
        // attempt. The button stays on for another try.
        QCOMPARE(m_messages->shown, QStringList{message});
        QVERIFY(!window->isSending());
        QVERIFY(window->smsPage->btnSendSms->isEnabled());
        // Waits well beyond the batch wait of 5 set in init, so that a batch sent by mistake would
        // have arrived before the check.
        QTest::qWait(30);
        QVERIFY(m_gateway->sentBatches().isEmpty());
    }

    // The reservation follows the time server's clock: a minute ahead of ours here.
    void reservationFollowsTheTimeServer()
    {
        // Replies with 09:01:00 while the application's clock stays at 09:00:00, so the two can be
        // told apart in the results.
        SntpResponder timeServer(SntpResponder::Answer::Offset, Now.addSecs(60));
        useGateway(timeServer.address());
        addMembers(1);
        auto window = readyWindow();

        // 09:00 is past on the server's clock (09:01), though not on ours.
        ReservationBoxes *reservation = window->smsPage->reservation;
        reservation->check->setChecked(true);
        QCOMPARE(reservation->date->text(), "2024-05-10");
        QCOMPARE(reservation->hour->currentText(), "10"); // 09:00 plus 1 hour 12 minutes
        reservation->hour->setCurrentText("09");
        reservation->minute->setCurrentText("00");
        window->smsPage->btnSendSms->click();
        QCOMPARE(m_messages->shown,
                 QStringList{"예약시간을 과거시간으로 지정하셨습니다.\r에약시간을 다시 지정하세요"});

        // With the reservation off, the past time chosen above no longer matters. The send time is
        // counted from the server's clock: 09:01:00 plus 4 minutes 19 seconds is 09:05:19, a
        // minute later than in sends250RecipientsInThreeBatches.
        reservation->check->setChecked(false);
        QVERIFY(!reservation->date->isEnabled());
        sendSms(*window);
        QCOMPARE(m_gateway->sentBatches().value(0)["reservation"].toString(), "20240510090519");
    }

    // The limits count bytes in the code page, where a Hangul syllable takes two: 40 of them are
    // exactly 80 bytes and pass silently, while the 41st makes 82 and is cut off with a message.
    // The window needs no connection for this.
    void textsAreCutToTheirBytes()
    {
        TFrmXroshot window(nullptr);
        QPlainTextEdit *sms = window.smsPage->edtSMS;
        sms->setPlainText(QString(40, QChar(u'가')));
        QCOMPARE(window.smsPage->dspLength->text(), "80/80 Byte");
        QVERIFY(m_messages->shown.isEmpty());
        sms->setPlainText(QString(41, QChar(u'가')));
        QCOMPARE(sms->toPlainText(), QString(40, QChar(u'가')));
        QCOMPARE(window.smsPage->dspLength->text(), "80/80 Byte");
        QCOMPARE(m_messages->shown, QStringList{"더 이상 입력 할 수 없습니다."});
        // Cutting the text must leave the cursor at its end, so that typing goes on from there.
        QCOMPARE(sms->textCursor().position(), 40);

        // An emoticon goes in only while it fits.
        window.smsPage->AdvGrid1->cellClicked(0, 0);
        QCOMPARE(sms->toPlainText(), QString(40, QChar(u'가')));
        sms->setPlainText("안녕");
        window.smsPage->AdvGrid1->cellClicked(0, 1);
        QCOMPARE(sms->toPlainText(), "안녕♡.♡");

        // Characters the code page lacks are taken out as they come.
        m_messages->shown.clear();
        sms->setPlainText("안녕😀!");
        QCOMPARE(sms->toPlainText(), "안녕!");
        QCOMPARE(m_messages->shown.size(), 1);
        QVERIFY(m_messages->shown[0].contains("😀"));

        QPlainTextEdit *voice = window.voicePage->edtTTS;
        // The voice text follows the same rule with a limit of 1,000 bytes: 501 syllables are
        // 1,002 bytes, so one is dropped.
        voice->setPlainText(QString(501, QChar(u'나')));
        QCOMPARE(voice->toPlainText(), QString(500, QChar(u'나')));
        QCOMPARE(window.voicePage->dspTTSLength->text(), "1000/1,000 Byte");
    }

    void savedTexts()
    {
        TFrmXroshot window(nullptr);
        SavedTextsBox *saved = window.smsPage->savedTexts;
        window.smsPage->edtSMS->setPlainText("생일 축하합니다");

        // Before a theme is chosen, as with "전체".
        saved->BitBtn3->click();
        QCOMPARE(m_messages->shown, QStringList{"저장할 테마를 선택하세요."});
        saved->comEmoticon->setCurrentIndex(3);
        // Setting the index from code does not raise activated, which Qt sends only for a choice
        // made by the user. The test raises it itself so that the list is loaded for the theme.
        emit saved->comEmoticon->activated(3);
        saved->BitBtn3->click();
        // The pointer is kept for the rest of the test, so it relies on the list being reloaded in
        // the same model and not in a new one.
        const auto *model = saved->DBGridEh1->model();
        QCOMPARE(model->rowCount(), 1);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), "NO");
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), "내용");
        QCOMPARE(model->index(0, 1).data().toString(), "생일 축하합니다");

        // Another theme lists none of it; "전체" lists everything.
        saved->comEmoticon->setCurrentIndex(1);
        emit saved->comEmoticon->activated(1);
        QCOMPARE(model->rowCount(), 0);
        saved->comEmoticon->setCurrentIndex(0);
        emit saved->comEmoticon->activated(0);
        QCOMPARE(model->rowCount(), 1);

        window.smsPage->edtSMS->clear();
        // A double click puts the saved text into the message, which was emptied just before so
        // that the old text can't pass for it.
        emit saved->DBGridEh1->doubleClicked(model->index(0, 1));
        QCOMPARE(window.smsPage->edtSMS->toPlainText(), "생일 축하합니다");

        m_messages->shown.clear();
        window.smsPage->edtSMS->clear();
        saved->BitBtn3->click();
        QCOMPARE(m_messages->shown, QStringList{"저장할 내용이 없습니다."});

        saved->BitBtn4->click();
        QCOMPARE(model->rowCount(), 0);
        // Asks the table itself, since an empty list alone would not prove that the row was
        // deleted.
        QSqlQuery count(Dm->Database);
        QVERIFY(count.exec("SELECT COUNT(*) FROM Emoticon") && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
        // Frees the result before the DROP TABLE below; a database may refuse to drop a table that
        // a statement is still reading.
        count.finish();

        // A refused statement is shown under its own title.
        m_messages->shown.clear();
        // Without its table the next save has to fail in the database, which is the simplest way
        // to bring up the error message.
        exec("DROP TABLE Emoticon");
        window.smsPage->edtSMS->setPlainText("안내");
        saved->comEmoticon->setCurrentIndex(6);
        saved->BitBtn3->click();
        QCOMPARE(m_messages->lastTitle, "에러 발생!");
        QCOMPARE(m_messages->kinds.last(), MessageBackend::Kind::Error);
    }

    void closingRemembersEntriesButNeverThePassword()
    {
        // A password that differs from the user id. The id is meant to be stored, so if both were
        // "practice" the search of the settings file below would prove nothing.
        m_gateway->set("password", "secret-pw");
        {
            TFrmXroshot window(nullptr);
            window.show();
            window.UserIDEdit->setText("practice");
            window.UserPwdEdit->setText("secret-pw");
            window.BindBtn->click();
            QVERIFY(window.isConnected());
            window.smsPage->CallbackSms->setText("0211112222");
            window.voicePage->CallbackTts->setText("0233334444");
            // The close button both ends the connection and writes the entries to the settings
            // file.
            window.BitBtn1->click();
            QVERIFY(!window.isConnected());
        }
        QFile file(m_dir->file("Kinetrum.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret-pw"));
        const IniFile ini(m_dir->file("Kinetrum.ini"));
        QCOMPARE(ini.readString("id", "0"), "practice");
        QCOMPARE(ini.readString("stel", "0"), "0211112222");
        QCOMPARE(ini.readString("ttel", "0"), "0233334444");

        // A second window on the same file shows that the entries come back, with the password
        // left for the user to type again.
        TFrmXroshot again(nullptr);
        QCOMPARE(again.UserIDEdit->text(), "practice");
        QCOMPARE(again.UserPwdEdit->text(), "");
        QCOMPARE(again.smsPage->CallbackSms->text(), "0211112222");
        QCOMPARE(again.voicePage->CallbackTts->text(), "0233334444");
    }

    void closingDuringASendAsksFirst()
    {
        // Batches are set 400 ms apart, which leaves time to close the window after the first of
        // three has gone out.
        useGateway({}, 400);
        addMembers(250);
        auto window = readyWindow();
        window->smsPage->btnSendSms->click();
        QVERIFY(window->isSending());
        QTRY_COMPARE(m_gateway->sentBatches().size(), 1);

        // The answer is set before the click because the question is asked, and answered, within
        // it. With No, the window stays open and the send goes on.
        m_messages->answerNo();
        window->BitBtn1->click();
        QVERIFY(window->isVisible());
        QVERIFY(window->isSending());

        m_messages->answerYes();
        window->BitBtn1->click();
        QVERIFY(!window->isVisible());
        QVERIFY(!window->isSending());
        // Longer than the 400 ms between batches, so a second batch would have shown up by now if
        // the send had not really stopped.
        QTest::qWait(600);
        QCOMPARE(m_gateway->sentBatches().size(), 1);
        QVERIFY(!m_messages->shown.contains(Done));
    }

    // "개인정보 변경" posts the account's form to the service's page, the user id encoded.
    void accountPagePostsTheForm()
    {
        QTcpServer site;
        // Listens on a free port picked by the system; the settings below pass it on as the
        // WebHost.
        QVERIFY(site.listen(QHostAddress::LocalHost));
        QByteArray request;
        connect(&site, &QTcpServer::newConnection, &site, [&] {
            QTcpSocket *client = site.nextPendingConnection();
            connect(client, &QTcpSocket::readyRead, client, [&request, client] {
                // A request can arrive in several pieces, so they are gathered up. The test waits
                // for the last form field, which tells it that the body is complete.
                request += client->readAll();
                client->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n\r\nok");
            });
        });
        // Replaces the settings from init with ones that name no library: the account page needs a
        // user id but no connection to the gateway.
        writeSettings(QString("WebHost=http://127.0.0.1:%1\nPartnerCode=12345678\nDomain=club.kr\n")
                          .arg(site.serverPort()));
        TFrmXroshot window(nullptr);
        window.BitBtn5->click();
        QCOMPARE(m_messages->shown, QStringList{"아이디를 입력하세요"});

        window.UserIDEdit->setText("desk 1&2");
        // Registered first, since the click opens the page in a modal window. The long timeout
        // allows for the browser engine starting up.
        onNextModal<TFrmDspWeb>(
            [&](TFrmDspWeb &) { QTRY_VERIFY_WITH_TIMEOUT(request.contains("&domain=club.kr"), 20000); });
        window.BitBtn5->click();
        QVERIFY2(request.startsWith("POST /monocom/htm/member/ "), request.constData());
        QVERIFY(request.contains("Content-Type: application/x-www-form-urlencoded\r\n"));
        // The blank line ends the headers and the form follows. In the user id "desk 1&2" the
        // space becomes %20 and the "&" becomes %26, as a bare "&" would start a new field. The
        // space after "code=" is part of the form expected here.
        QVERIFY2(request.contains("\r\n\r\ncode= 12345678&userid=desk%201%262&domain=club.kr"),
                 request.constData());
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// meta-object code for the Q_OBJECT class, necessary because the class is declared in a source
// file and not in a header.
QTEST_MAIN(TestMessageWindow)
#include "test_message_window.moc"
