/*
 * Drives the help, utility and zipcode download windows against a local HTTP server and checks
 * what is left behind: messages, files, log lines and database rows. A test sets up an application
 * folder, writes the server address into its settings, begins collecting messages and only then
 * creates the window. The transfer runs on the event loop, so results are compared after a wait.
 * Failure cases also check that the old file or rows survive.
 */
#include "app/core/FreeQuery.h"
#include "app/core/TDm.h"
#include "downloads/core/FileDownload.h"
#include "downloads/ui/ProtocolLog.h"
#include "downloads/ui/TFrmDownload.h"
#include "downloads/ui/TFrmHelpDown.h"
#include "downloads/ui/TFrmZipcodeDownload.h"
#include "members/core/PostalLookup.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>

using namespace app;
using namespace downloads;

namespace {
// The two spaces after the first word belong to the text; the tests compare the whole string.
const QString Downloaded = QStringLiteral("받기가  완료 되었습니다.");
const QString Missing = QStringLiteral("서버에 파일이 없거나, 서버에 연결할 수 없습니다.");
const QString ZipcodeMissing = QStringLiteral("서버에 파일[Zipcode.DB]이 없거나, 서버에 연결할 수 없습니다.");
// Eight columns, so a complete row carries seven commas even when its last fields are empty.
const QByteArray ZipcodeHeader = "zipcode,sido,gugun,dong,ri,bunji,iland,abulk\n";

// Called before the window is created, so the address is already in the settings file when the
// download button is pressed.
void pointAt(const TestAppDir &dir, const QString &server)
{
    dir.writeFile("Kinetrum.ini", "[Download]\nServer=" + server.toUtf8() + "\n");
}

// A missing file and an empty one both give an empty array, so tests for absence use QFile::exists
// or appFiles instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Keeps the row order of the list box, so first() is the top line and last() the bottom one.
QStringList logLines(const DownloadWindow &window)
{
    QStringList lines;
    for (int i = 0; i < window.DebugListBox->count(); ++i)
        lines << window.DebugListBox->item(i)->text();
    return lines;
}

// Presses "다운로드" and waits until the window closed or the button is back.
void download(DownloadWindow &window)
{
    window.show();
    window.btnDownClick();
    // The wait runs the event loop, which the transfer needs to make progress. A timeout marks the
    // test failed but returns from this helper only; the calling test carries on.
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible() || !window.isDownloading(), 10000);
    // isDownloading() may turn false a moment before the window closes or the button is enabled,
    // so this second wait covers that gap.
    QTRY_VERIFY(!window.isVisible() || window.btnDown->isEnabled());
}

// Names only, sorted by QDir's default, so two snapshots compare directly. A leftover partial file
// shows up as an extra name; changed contents do not.
QStringList appFiles(const TestAppDir &dir)
{
    return QDir(dir.path()).entryList(QDir::Files);
}

// Ordering by Num makes the result comparable as a list. If the query fails, next() is false and
// the list is empty.
QStringList dongs(TDm *dm)
{
    QStringList found;
    QSqlQuery q(dm->Database);
    q.exec("SELECT Dong FROM Zipcode ORDER BY Num");
    while (q.next())
        found << q.value(0).toString();
    return found;
}
} // namespace

class TestDownloadWindows : public QObject
{
    Q_OBJECT
private slots:
    void helpFileWrittenBesideTheApplication()
    {
        TestAppDir dir;
        HttpTestServer server;
        pointAt(dir, server.url());
        // 9 bytes of prefix plus 50000 give the 50009 expected in the Content-Length log line
        // below.
        const QByteArray pdf = "%PDF-1.4 " + QByteArray(50000, 'h');
        server.serve("/help/kinetrum-help.pdf", pdf);
        ScriptedMessages messages;
        TFrmHelpDown window;
        QCOMPARE(window.windowTitle(), "도움말 다운로드");
        QCOMPARE(window.statusCaption->text(), "상태");
        download(window);
        QCOMPARE(messages.shown, QStringList{Downloaded});
        QCOMPARE(messages.lastTitle, "Status Message");
        QVERIFY(!window.isVisible());
        QCOMPARE(readAll(dir.file("kinetrum-help.pdf")), pdf);
        const QStringList log = logLines(window);
        QCOMPARE(log.first(), "Resolving hostname 127.0.0.1.");
        QVERIFY(log.contains("->> GET /help/kinetrum-help.pdf HTTP/1.1"));
        QVERIFY(log.contains("->> User-Agent: " + FileDownload::userAgent()));
        QVERIFY(log.contains("<<- HTTP/1.1 200 OK"));
        QVERIFY(log.contains("<<- Content-Length: 50009"));
        QCOMPARE(log.last(), "Disconnected.");
        // The selection has to sit on the newest line, so the list follows the log as it grows.
        QCOMPARE(window.DebugListBox->currentRow(), log.size() - 1);
        QVERIFY(ProtocolLog::isSentLine("->> GET"));
        QVERIFY(!ProtocolLog::isSentLine("<<- HTTP/1.1 200 OK"));
        QCOMPARE(window.statusText->text(), "Transfer Complete.");
        QCOMPARE(window.ProgressBar1->maximum(), pdf.size());
        // The maximum keeps the file size after the transfer while the position goes back to 0.
        QCOMPARE(window.ProgressBar1->value(), 0);
    }

    // Only the redirect has its own title and shows the server's status line; the other three
    // failures share one message.
    void failuresWriteNothing_data()
    {
        QTest::addColumn<QString>("path"); // what the server does with the help file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "Status Message" << Missing;
        QTest::newRow("redirect") << "redirect"
                                  << "Exception!"
                                  << "HTTP/1.1 302 Found";
        QTest::newRow("refused") << "refused"
                                 << "Status Message" << Missing;
        QTest::newRow("cut") << "cut"
                             << "Status Message" << Missing;
    }
    // The "missing" row matches none of the path checks below, so the server simply has nothing
    // registered for the help file.
    void failuresWriteNothing()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, message);
        TestAppDir dir;
        HttpTestServer server;
        pointAt(dir, path == "refused" ? QString("http://127.0.0.1:%1").arg(HttpTestServer::closedPort())
                                       : server.url());
        if (path == "redirect")
            server.redirect("/help/kinetrum-help.pdf", "http://elsewhere.example/help.pdf");
        // Announces 90000 bytes but holds only 3000, so the connection ends before the promised
        // length is reached.
        HttpTestServer::Response cut;
        cut.body = QByteArray(3000, 'x');
        cut.announcedLength = 90000;
        if (path == "cut")
            server.serve("/help/kinetrum-help.pdf", cut);
        // An earlier help file is put in place so the test can prove that a failed download
        // neither overwrites nor removes it.
        dir.writeFile("kinetrum-help.pdf", "old help");
        const QStringList before = appFiles(dir);
        ScriptedMessages messages;
        TFrmHelpDown window;
        download(window);
        QCOMPARE(messages.shown, QStringList{message});
        QCOMPARE(messages.lastTitle, title);
        QVERIFY(window.isVisible());
        QVERIFY(window.btnDown->isEnabled());
        QCOMPARE(readAll(dir.file("kinetrum-help.pdf")), "old help");
        // The snapshot was taken after the settings and the old file were written, so any
        // difference is something the download left behind.
        QCOMPARE(appFiles(dir), before);
        QCOMPARE(window.ProgressBar1->value(), 0);
    }

    // pointAt is not called, so this test supplies no server address. There is no wait after the
    // click either: the message must appear and the button be usable before btnDownClick returns.
    void withoutServerSettingNothingIsFetched()
    {
        TestAppDir dir;
        ScriptedMessages messages;
        TFrmHelpDown window;
        window.show();
        window.btnDownClick();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().contains("[Download] Server"));
        QVERIFY(!window.isDownloading());
        QVERIFY(window.btnDown->isEnabled());
    }

    void utilityAndSignatureTogether()
    {
        TestAppDir dir;
        HttpTestServer server;
        pointAt(dir, server.url());
        server.serve("/upfile/kinetrum-update", "#!/bin/sh\n");
        ScriptedMessages messages;
        {
            TFrmDownload window; // no signature on the server: neither file is kept
            QCOMPARE(window.windowTitle(), "유틸리티 다운로드");
            download(window);
            QCOMPARE(messages.shown, QStringList{Missing});
            QVERIFY(!QFile::exists(dir.file("kinetrum-update")));
        }
        // 64 repeated bytes are enough here, because this test is about keeping the pair together.
        // Refusing a signature that does not match is covered in test_help_menu.cpp.
        server.serve("/upfile/kinetrum-update.sig", QByteArray(64, 's'));
        TFrmDownload window;
        download(window);
        QCOMPARE(messages.shown.last(), Downloaded);
        QVERIFY(!window.isVisible());
        QCOMPARE(readAll(dir.file("kinetrum-update")), "#!/bin/sh\n");
        QCOMPARE(readAll(dir.file("kinetrum-update.sig")), QByteArray(64, 's'));
        // The server sends only bytes, so the execute permission has to be set on the saved file
        // by the download.
        QVERIFY(QFile::permissions(dir.file("kinetrum-update")) & QFile::ExeOwner);
        // Two runs with two requests each: the utility and its signature, first with the signature
        // missing and then with both present.
        QCOMPARE(server.requests.size(), 4);
    }

    void closingDuringTransferStopsIt()
    {
        TestAppDir dir;
        HttpTestServer server;
        pointAt(dir, server.url());
        HttpTestServer::Response slow;
        slow.body = QByteArray(100000, 'p');
        // Holds the transfer open so the window can be closed while it is still running.
        slow.stall = true;
        server.serve("/help/kinetrum-help.pdf", slow);
        const QStringList before = appFiles(dir);
        ScriptedMessages messages;
        TFrmHelpDown window;
        window.show();
        window.btnDownClick();
        QVERIFY(!window.btnDown->isEnabled());
        QTRY_VERIFY(window.ProgressBar1->value() > 50000); // more than half the body is here
        QCOMPARE(window.ProgressBar1->maximum(), 100000);
        QVERIFY(window.statusText->text().startsWith("Download Speed "));
        window.reject();
        // Checked without a wait: reject() must have stopped the transfer by the time it returns.
        QVERIFY(!window.isDownloading());
        // Runs the event loop a little longer, so a late completion would still get the chance to
        // show a message or write a file, and be caught below.
        QTest::qWait(100);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(appFiles(dir), before);
    }

    void zipcodesReplacedAndFoundAtOnce()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        HttpTestServer server;
        pointAt(dir, server.url());
        // One old row, which must survive both failed imports and be gone after the good one.
        QVERIFY(
            QSqlQuery(dm->Database).exec("INSERT INTO Zipcode (Zipcode, Dong) VALUES ('999-999', '옛동')"));
        ScriptedMessages messages;

        const QByteArray good = ZipcodeHeader + "135-080,서울,강남구,역삼동,,,,\n"
                                                "417-913,인천,강화군,삼산면,매음리,,석모도,\n";
        server.serve("/zipcode/zipcode.csv", good + "417-914,인천,강화군,삼산면\n");
        {
            TFrmZipcodeDownload window;
            QCOMPARE(window.windowTitle(), "우편번호 다운로드");
            download(window);
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY2(messages.shown.last().contains("4번째 줄"), qPrintable(messages.shown.last()));
            QVERIFY(window.isVisible());
            QCOMPARE(dongs(dm), QStringList{"옛동"});

            // The body is a complete, well-formed list, but 500 announced bytes never arrive. The
            // short length alone must keep it out of the table.
            HttpTestServer::Response cut;
            cut.body = good;
            cut.announcedLength = good.size() + 500;
            server.serve("/zipcode/zipcode.csv", cut);
            window.btnDownClick();
            // The window is still open from the first failure, so the second message marks the end
            // of this run.
            QTRY_VERIFY_WITH_TIMEOUT(messages.shown.size() == 2, 10000);
            QCOMPARE(messages.shown.last(), ZipcodeMissing);
            QCOMPARE(messages.lastTitle, "Status Message");
            QCOMPARE(dongs(dm), QStringList{"옛동"});
        }

        server.serve("/zipcode/zipcode.csv", good);
        TFrmZipcodeDownload window;
        download(window);
        QVERIFY(!window.isVisible());
        QCOMPARE(messages.shown.last(), Downloaded + "\r우편번호 2개");
        QCOMPARE(messages.lastTitle, "Status Message");
        QCOMPARE(dongs(dm), (QStringList{"역삼동", "삼산면"}));
        QString error;
        // Searches through the same TDm without reopening it, so the new rows must be visible
        // straight away.
        QVERIFY2(members::searchPostalCodes(dm->QrAnalyze, "삼산", &error), qPrintable(error));
        const QSqlQueryModel *found = dm->QrAnalyze->model();
        QCOMPARE(found->rowCount(), 1);
        // The empty bunji field between 매음리 and 석모도 must leave no double space in the joined
        // address.
        QCOMPARE(members::postalRowAt(found, 0).addressLine1(), "인천 강화군 삼산면 매음리 석모도");
        dm->QrAnalyze->close();
    }

    // The redirect is not followed: the status line itself becomes the message, without the
    // zipcode wording used for a missing file.
    void zipcodeRedirectShowsTheRawText()
    {
        TestAppDir dir;
        dir.openDm();
        HttpTestServer server;
        pointAt(dir, server.url());
        server.redirect("/zipcode/zipcode.csv", "http://elsewhere.example/z.csv");
        ScriptedMessages messages;
        TFrmZipcodeDownload window;
        download(window);
        QCOMPARE(messages.shown, QStringList{"HTTP/1.1 302 Found"});
        QCOMPARE(messages.lastTitle, "Exception!");
    }
};

QTEST_MAIN(TestDownloadWindows)
#include "test_download_windows.moc"
