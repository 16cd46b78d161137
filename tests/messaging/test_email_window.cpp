/*
 * Exercises the mailing window against an SMTP server that the tests start themselves. Members are
 * inserted into Gomast, the shared query Dm->DmQuery is opened over them, and the window's read
 * button turns its rows into a ticked recipient list. On sending, waiting addresses stand in
 * Memo3, pass through the slots of ListView1 and end in Memo1 when delivered or Memo2 when
 * refused. The settings file has to be written before a window is built, because the constructor
 * fills the boxes from it, and the query has to be open before the list is read.
 */
#include "messaging/ui/TFrmEmail.h"

#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "messaging/ui/MailRecipientModel.h"
#include "messaging/ui/MailRecipientPage.h"
#include "messaging/ui/MailSlotList.h"
#include "reports/ui/TFrmAnalyze.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/SmtpTestServer.h"
#include "tests/support/TestAppDir.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace app;
using namespace messaging;

namespace {

// Shown when a send has run to its end. The tests wait for it as the finish signal, and the stop
// test checks that it stays away.
const QString AllSent = "메일을 모두 발송 하였습니다.!";

void addMember(const QString &gono, const QString &name, const QString &email)
{
    QSqlQuery q(Dm->Database);
    q.prepare("INSERT INTO Gomast (Gono, Name, Email, Dmyn, Post1) VALUES (?, ?, ?, '발송함', ?)");
    // Four values for four placeholders, in order; Post1 simply gets the member number again.
    for (const QString &value : {gono, name, email, gono})
        q.addBindValue(value);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

QString addressOf(int i)
{
    // The number is padded to two digits, so addressOf(7) begins with member07 and sorting as text
    // keeps number order up to 99. The 45-recipient test relies on that.
    return QString("member%1@club-mail.test").arg(i, 2, 10, QChar('0'));
}

void addMembers(int count)
{
    // Gono is padded to five digits for the same reason: 00010 sorts after 00009 in the mailing
    // list query.
    for (int i = 1; i <= count; ++i)
        addMember(QString("%1").arg(i, 5, 10, QChar('0')), QString("회원%1").arg(i), addressOf(i));
}

// Opens the query that the window reads its recipients from. ORDER BY fixes their order, which the
// checks on slots and waiting addresses depend on.
void openMailingList()
{
    Dm->DmQuery->setSql("SELECT Gono, Name, Email FROM Gomast ORDER BY Gono");
    QVERIFY2(Dm->DmQuery->open(), qPrintable(Dm->DmQuery->lastError()));
}

QStringList linesOf(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    // Splitting an empty string would give a list with one empty line, so an empty memo is turned
    // into zero lines by hand.
    return text.isEmpty() ? QStringList() : text.split('\n');
}

// Goes over all slots, idle ones included, so the length of the result is the number of slots and
// not of mails under way.
QStringList column(const MailSlotList *list, MailSlotList::Column column)
{
    QStringList texts;
    for (int slot = 0; slot < list->rowCount(); ++slot)
        texts << list->text(slot, column);
    return texts;
}

QList<QStringList> gridRows(const MailRecipientModel *model)
{
    QList<QStringList> rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < MailRecipientModel::ColumnCount; ++c)
            cells << model->index(row, c).data().toString();
        // The tick is a check state and not display text, so the cell is overwritten with v or
        // nothing to make it comparable as text.
        cells[MailRecipientModel::TickColumn] =
            model->index(row, MailRecipientModel::TickColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked
                ? "v"
                : "";
        rows << cells;
    }
    return rows;
}

} // namespace

class TestEmailWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedMessages> m_messages;

    // Replaces the whole settings file with one SMTP section. Keys 0 to 3 hold server, user id,
    // sender name and sender address, as the closing test shows.
    void writeSettings(const QString &smtp)
    {
        m_dir->writeFile("Kinetrum.ini", ("[SMTP]\n" + smtp).toUtf8());
    }

    // A window on the mailing list with the list read and everything a send needs.
    std::unique_ptr<TFrmEmail> readyWindow(const SmtpTestServer &server)
    {
        writeSettings(QString("0=%1\n1=%2\n2=휘트니스 클럽\n3=desk@club-mail.test\nCaFile=%3\n")
                          .arg(server.server(), SmtpTestServer::user(), server.caFile()));
        openMailingList();
        auto window = std::make_unique<TFrmEmail>(nullptr);
        window->show();
        window->edtPassword->setText(SmtpTestServer::password());
        window->EditSubject->setText("6월 휴관 안내");
        window->Memo4->setPlainText("<p>내일은 휴관입니다</p>");
        // Reading ticks the rows it adds, so the window can send without any further selection.
        window->recipientPage->btnRead->click();
        return window;
    }

    void sendAndWait(TFrmEmail &window)
    {
        // The messages are counted rather than searched for, because in a second send the one from
        // the first is already there. The wait keeps the event loop running and ends as soon as
        // the count grows; 30 seconds is just the limit.
        const int before = int(m_messages->shown.count(AllSent));
        window.btnSend->click();
        QTRY_COMPARE_WITH_TIMEOUT(int(m_messages->shown.count(AllSent)), before + 1, 30000);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        // When init() fails, Qt Test skips the test function, so the slots can use Dm without
        // checking it.
        QVERIFY(m_dir->openDm());
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init(). The windows are locals of the slots and are
        // gone by now.
        m_messages.reset();
        m_dir.reset();
    }

    void layoutAndKeys()
    {
        TFrmEmail window(nullptr);
        QCOMPARE(window.windowTitle(), "이메일 발송");
        QCOMPARE(window.minimumWidth(), 884);
        QCOMPARE(window.maximumWidth(), 884);
        QStringList pages;
        for (int i = 0; i < window.PageControl1->count(); ++i)
            pages << window.PageControl1->tabText(i);
        QCOMPARE(pages, (QStringList{"발송 예정 명단", "성공명단", "실패 명단"}));
        QStringList captions;
        for (const QPushButton *button :
             {window.btnSend, window.btnAbort, window.Button1, window.btnAddfFile,
              window.recipientPage->btnAllSelect, window.recipientPage->btnSelectCancel,
              window.recipientPage->btnRead})
            captions << button->text();
        QCOMPARE(captions,
                 (QStringList{"발송", "중지", "닫기", "첨부...", "모두선택", "선택해제", "명단 읽기"}));
        QStringList gridTitles;
        for (int c = 0; c < MailRecipientModel::ColumnCount; ++c)
            gridTitles << window.recipientPage->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(gridTitles, (QStringList{"순번", "선택", "성명", "이메일"}));
        QStringList slotTitles;
        for (int c = 0; c < MailSlotList::ColumnCount; ++c)
            slotTitles << window.ListView1->horizontalHeaderItem(c)->text();
        QCOMPARE(slotTitles, (QStringList{"Email Address", "Error Notes", "no", "Tick"}));
        QCOMPARE(window.edtContentType->currentText(), "HTML");
        QCOMPARE(window.edtContentType->count(), 2);
        QCOMPARE(window.edtContentType->itemText(1), "Text");
        QVERIFY(window.Memo4->toPlainText().isEmpty());
        QCOMPARE(window.dspSu->text(), "0");
        QCOMPARE(window.edtPassword->echoMode(), QLineEdit::Password);
        for (const QPlainTextEdit *memo : {window.Memo1, window.Memo2, window.Memo5})
            QVERIFY(memo->isReadOnly());
        const QList<std::pair<QWidget *, QString>> named{
            {window.edtSmtp, "SMTP 계정"},       {window.edtUserID, "아이디"},
            {window.edtPassword, "패스워드"},    {window.EditHeader, "보낸 사람"},
            {window.EditFrom, "보낸 메일"},      {window.EditSubject, "메일 제목"},
            {window.Memo6, "파일 첨부"},         {window.Memo4, "본문 내용 작성"},
            {window.edtContentType, "본문 형식"}};
        for (const auto &[box, name] : named)
            QCOMPARE(box->accessibleName(), name);

        showActive(&window);
        QCOMPARE(focusOrder(&window, "edtSmtp", 6),
                 (QStringList{"edtSmtp", "edtUserID", "edtPassword", "EditHeader", "EditFrom", "EditSubject",
                              "Memo6"}));
        QCOMPARE(focusOrder(&window, "EditFrom", 2, Qt::Key_Up),
                 (QStringList{"EditFrom", "EditHeader", "edtPassword"}));
    }

    // Only well-formed addresses make rows; a nameless member reads "없음".
    void readsTheListWithTheAddressCheck()
    {
        // Four of the six are dropped: 00002 has two @ signs, 00004 no address, 00005 a Korean
        // local part and 00006 two dots in a row. The two left are numbered 1 and 2 afresh, not by
        // Gono.
        addMember("00001", "김철수", "kim@club-mail.test");
        addMember("00002", "이영희", "lee@@club.test");
        addMember("00003", "", "no_name-1.x@mail.co.kr");
        addMember("00004", "박민수", "");
        addMember("00005", "최민호", "홍길동@club.test");
        addMember("00006", "정수진", "jung@club..test");
        openMailingList();
        TFrmEmail window(nullptr);
        window.recipientPage->btnRead->click();
        QCOMPARE(gridRows(window.recipientPage->model()),
                 (QList<QStringList>{{"1", "v", "김철수", "kim@club-mail.test"},
                                     {"2", "v", "없음", "no_name-1.x@mail.co.kr"}}));
        QCOMPARE(window.dspSu->text(), "2");
        // Progress counts the members read, 6, while dspSu counts the 2 rows kept.
        QCOMPARE(window.ProgressBar1->value(), 6);

        window.recipientPage->btnSelectCancel->click();
        QCOMPARE(window.recipientPage->model()->tickedAddresses(), QStringList());
        showActive(&window);
        window.recipientPage->AdvGrid->setFocus();
        // Row 1 is the second recipient and column 2 the name, so Space ticks the row without the
        // tick cell being current.
        window.recipientPage->AdvGrid->setCurrentIndex(window.recipientPage->model()->index(1, 2));
        QTest::keyClick(window.recipientPage->AdvGrid, Qt::Key_Space);
        QCOMPARE(window.recipientPage->model()->tickedAddresses(), QStringList{"no_name-1.x@mail.co.kr"});
        window.recipientPage->btnAllSelect->click();
        QCOMPARE(window.recipientPage->model()->tickedAddresses().size(), 2);
    }

    void checksStopTheSend_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("message");
        QTest::newRow("nobody ticked") << ""
                                       << "발송할 인원이 없습니다.";
        QTest::newRow("server") << "edtSmtp"
                                << "SMTP 계정을 입력하세요.";
        QTest::newRow("user id") << "edtUserID"
                                 << "SMTP 계정을 입력하세요.";
        QTest::newRow("password") << "edtPassword"
                                  << "SMTP 계정을 입력하세요.";
        QTest::newRow("sender name") << "EditHeader"
                                     << "보내는 사람 메일 정보를 입력하세요.";
        QTest::newRow("sender address") << "EditFrom"
                                        << "보내는 사람 메일 정보를 입력하세요.";
    }
    void checksStopTheSend()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, message);
        addMembers(3);
        SmtpTestServer server;
        QVERIFY(server.isListening());
        // The window starts complete, with three ticked recipients, so the one thing taken away
        // next is the only reason to refuse.
        auto window = readyWindow(server);
        if (emptied.isEmpty())
            window->recipientPage->btnSelectCancel->click();
        else
            // Blanks around the server are trimmed; the other boxes are empty.
            window->findChild<QLineEdit *>(emptied)->setText(emptied == "edtSmtp" ? "  " : "");
        window->btnSend->click();
        // Comparing the whole list shows that the first failed check ends the attempt with a
        // single message.
        QCOMPARE(m_messages->shown, QStringList{message});
        QVERIFY(window->btnSend->isEnabled());
        QVERIFY(!window->isSending());
        QCOMPARE(window->ListView1->rowCount(), 0);
        // Gives a transfer that started by mistake time to reach the server; without the wait the
        // next check would pass too early.
        QTest::qWait(200);
        QVERIFY(server.messages().isEmpty());
    }

    // Twenty slots start at once; each closing transfer takes the next address.
    void sends45Recipients()
    {
        addMembers(45);
        SmtpTestServer::Options options;
        options.dataDelayMs = 100;
        SmtpTestServer server(options);
        QVERIFY(server.isListening());
        auto window = readyWindow(server);
        QCOMPARE(window->dspSu->text(), "45");

        window->btnSend->click();
        QStringList first;
        for (int i = 1; i <= 20; ++i)
            first << addressOf(i);
        // No event has been processed since the click, so these checks see the first twenty slots
        // filled and nothing finished. Of 45 addresses 25 are still waiting, the first being
        // number 21.
        QCOMPARE(column(window->ListView1, MailSlotList::AddressColumn), first);
        QCOMPARE(column(window->ListView1, MailSlotList::NumberColumn), QStringList(20, "nil"));
        QCOMPARE(linesOf(window->Memo3).size(), 25);
        QCOMPARE(linesOf(window->Memo3).first(), addressOf(21));
        QVERIFY(!window->btnSend->isEnabled());
        QVERIFY(window->Timer1->isActive());

        QTRY_VERIFY_WITH_TIMEOUT(m_messages->shown.contains(AllSent), 30000);
        QStringList all;
        for (int i = 1; i <= 45; ++i)
            all << addressOf(i);
        // Transfers may end in any order, so the delivered addresses are sorted before the
        // compare.
        QStringList succeeded = linesOf(window->Memo1);
        std::sort(succeeded.begin(), succeeded.end());
        QCOMPARE(succeeded, all);
        QVERIFY(window->Memo2->toPlainText().isEmpty());
        QVERIFY(window->Memo3->toPlainText().isEmpty());
        // The twenty slots stay in the list after the send with their addresses cleared, and the
        // number column has gone from nil to >.
        QCOMPARE(column(window->ListView1, MailSlotList::AddressColumn), QStringList(20, ""));
        QCOMPARE(column(window->ListView1, MailSlotList::NumberColumn), QStringList(20, ">"));
        QVERIFY(window->btnSend->isEnabled());
        QVERIFY(!window->Timer1->isActive());
        QCOMPARE(window->ProgressBar1->value(), 45);
        QCOMPARE(server.messages().size(), 45);
        QVERIFY(!window->Memo5->toPlainText().isEmpty());
    }

    // A refused recipient is listed with its code and text while the others go
    // on; a second send appends to both lists.
    void refusedRecipientAndASecondSend()
    {
        addMembers(4);
        SmtpTestServer::Options options;
        options.refusedRecipient = addressOf(2);
        SmtpTestServer server(options);
        QVERIFY(server.isListening());
        auto window = readyWindow(server);
        const QString attachment = m_dir->file("안내문.txt");
        QFile file(attachment);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("휴관 안내");
        file.close();
        m_messages->answerFile(attachment);
        window->btnAddfFile->click();
        QCOMPARE(m_messages->offeredFilter, "All Files (*)");
        QCOMPARE(window->Memo6->toPlainText(), attachment);

        sendAndWait(*window);
        const QStringList failedFirst = linesOf(window->Memo2);
        QCOMPARE(failedFirst.size(), 1);
        // A failure line is the address followed by the reply in brackets, starting with the code
        // 550 and a hyphen.
        QVERIFY2(failedFirst.first().startsWith(addressOf(2) + "[550-"), qPrintable(failedFirst.first()));
        QVERIFY(failedFirst.first().endsWith("]"));
        QCOMPARE(linesOf(window->Memo1).size(), 3);
        const QList<ReceivedMail> received = server.messages();
        QCOMPARE(received.size(), 3);
        const ReceivedMail &html = received.first();
        QCOMPARE(html.subject, "6월 휴관 안내");
        QStringList types;
        QStringList names;
        for (const ReceivedPart &part : html.parts) {
            types << part.contentType;
            names << part.fileName;
        }
        QVERIFY2(types.contains("text/html"), qPrintable(types.join(',')));
        QVERIFY(names.contains("안내문.txt"));

        window->edtContentType->setCurrentText("Text");
        window->Memo6->clear();
        sendAndWait(*window);
        QCOMPARE(linesOf(window->Memo2), failedFirst + failedFirst);
        const QStringList succeeded = linesOf(window->Memo1);
        QCOMPARE(succeeded.size(), 6);
        QCOMPARE(QSet<QString>(succeeded.begin(), succeeded.begin() + 3),
                 QSet<QString>(succeeded.begin() + 3, succeeded.end()));
        QCOMPARE(server.messages().size(), 6);
        QCOMPARE(server.messages().last().parts.first().contentType, "text/plain");
    }

    // Stopping clears the state texts and ends the send at once, without
    // telling the operator that everything went.
    void stoppingEndsTheSend()
    {
        addMembers(30);
        SmtpTestServer::Options options;
        // Longer than the 2000 ms allowed for stopping below, so the send cannot end in time by
        // waiting for the server's replies.
        options.dataDelayMs = 3000;
        SmtpTestServer server(options);
        QVERIFY(server.isListening());
        auto window = readyWindow(server);
        window->btnSend->click();
        // Waits until a slot shows that its transfer is under way, so the stop hits a running send
        // and not one that is just starting.
        QTRY_VERIFY_WITH_TIMEOUT(
            column(window->ListView1, MailSlotList::NotesColumn).contains("Email Valid!!"), 10000);
        QElapsedTimer clock;
        clock.start();
        window->btnAbort->click();
        QTRY_VERIFY_WITH_TIMEOUT(window->btnSend->isEnabled(), 2000);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!window->isSending());
        QVERIFY(!window->Timer1->isActive());
        QVERIFY(!m_messages->shown.contains(AllSent));
        QVERIFY(linesOf(window->Memo1).size() < 30);
    }

    // Closing remembers the account and sender, never the password, and closes the list.
    void closingWritesTheSettings()
    {
        // CaFile is not edited in this test and has to survive the rewriting of the section.
        writeSettings("0=mail.club.test:587\n1=desk\n2=클럽\n3=desk@club.test\nCaFile=/etc/club-ca.pem\n");
        addMember("00001", "김철수", "kim@club-mail.test");
        openMailingList();
        QCOMPARE(Dm->DmQuery->model()->rowCount(), 1);
        TFrmEmail window(nullptr);
        QCOMPARE(window.edtSmtp->text(), "mail.club.test:587");
        QCOMPARE(window.edtUserID->text(), "desk");
        QCOMPARE(window.EditHeader->text(), "클럽");
        QCOMPARE(window.EditFrom->text(), "desk@club.test");
        window.edtSmtp->setText("smtp.club.test");
        window.edtPassword->setText("pw-never-stored");
        window.EditHeader->setText("휘트니스");
        window.Button1->click();
        // One row before and none now: closing the window has closed the shared query.
        QCOMPARE(Dm->DmQuery->model()->rowCount(), 0);

        const IniFile ini(m_dir->file("Kinetrum.ini"));
        QCOMPARE(ini.readString("SMTP", "0"), "smtp.club.test");
        QCOMPARE(ini.readString("SMTP", "1"), "desk");
        QCOMPARE(ini.readString("SMTP", "2"), "휘트니스");
        QCOMPARE(ini.readString("SMTP", "3"), "desk@club.test");
        QCOMPARE(ini.readString("SMTP", "CaFile"), "/etc/club-ca.pem");
        // Read as raw bytes, so the password would be found under any key or section.
        QFile written(m_dir->file("Kinetrum.ini"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(!written.readAll().contains("pw-never-stored"));
    }

    // The viewer's "이메일 발송" opens the window on a member report's mailing list only.
    void viewerOpensTheWindowForMemberReports()
    {
        addMember("00001", "김철수", "kim@club-mail.test");
        addMember("00002", "이영희", "bad-address");
        reports::ReportState state;
        state.code = 101;
        reports::TFrmAnalyze viewer(nullptr, state);
        viewer.RunReport();
        QVERIFY(viewer.menuSendEmail->isEnabled());
        QList<QStringList> rows;
        // Set by the handler, so a window that does not open fails on its own check and not
        // through empty rows.
        bool opened = false;
        onNextModal<TFrmEmail>([&](TFrmEmail &window) {
            opened = true;
            window.recipientPage->btnRead->click();
            rows = gridRows(window.recipientPage->model());
        });
        viewer.menuSendEmail->trigger();
        QVERIFY(opened);
        QCOMPARE(rows, (QList<QStringList>{{"1", "v", "김철수", "kim@club-mail.test"}}));

        state.code = 106;
        reports::TFrmAnalyze other(nullptr, state);
        other.RunReport();
        opened = false;
        // No mail window is expected for report 106, so this timer looks for any dialog and closes
        // it, since an open one would block trigger().
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->reject();
            }
        });
        other.menuSendEmail->trigger();
        // When trigger() opened nothing the timer is still pending; the wait lets it run before
        // opened is checked and while the captured variable exists.
        QTest::qWait(10);
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TestEmailWindow)
#include "test_email_window.moc"
