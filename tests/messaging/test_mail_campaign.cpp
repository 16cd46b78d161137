#include "messaging/core/MailCampaign.h"

#include "app/core/IniFile.h"
#include "app/core/SaleInfo.h"
#include "messaging/core/MailMime.h"
#include "messaging/core/SmtpServer.h"
#include "messaging/core/TrustStore.h"
#include "tests/support/SmtpTestServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace app;
using namespace messaging;

namespace {

// The longest wait for a campaign, in milliseconds. The waiting macros return as soon as their
// condition holds, so a passing test does not take this long.
constexpr int Delivery = 30000;

// A login the test server accepts. The sender address matters beyond the From line: its domain is
// also expected at the end of the message IDs.
MailAccount accountFor(const SmtpTestServer &server)
{
    return {server.server(), SmtpTestServer::user(), SmtpTestServer::password(), "키네트럼 피트니스",
            "desk@kinetrum-club.com"};
}

// Names the certificate authority behind the server's certificate. Without it an encrypted
// connection is refused, as untrustedCertificateRefused() shows.
MailSettings trusting(const SmtpTestServer &server)
{
    MailSettings settings;
    settings.caFile = server.caFile();
    return settings;
}

// An HTML message without attachments; the third value is the HTML flag.
MailMessage notice()
{
    return {"이번 달 휴관 안내", "<p>안녕하세요, 회원님.</p>", true, {}};
}

// Numbers are padded to two digits, member01 to member45, so that sorting as text keeps the
// counting order. The tests rely on this when they compare with receivedRecipients(); it holds up
// to 99 addresses.
QStringList members(int count, const QString &prefix = "member")
{
    QStringList addresses;
    for (int i = 1; i <= count; ++i)
        addresses << QString("%1%2@members.kr").arg(prefix).arg(i, 2, 10, QChar('0'));
    return addresses;
}

// Everything a campaign said, in order.
struct Watch
{
    // The handlers keep a pointer to this object, so a Watch must stay where it was built and not
    // be copied. It has to exist before start() to catch the first signals.
    explicit Watch(MailCampaign &campaign)
    {
        QObject::connect(&campaign, &MailCampaign::slotStarted, &campaign,
                         [this](int slot, const QString &address) {
                             events << QString("started %1 %2").arg(slot).arg(address);
                         });
        // States are kept per slot, apart from the common events: the slots interleave, and only
        // within one slot is their order fixed.
        QObject::connect(&campaign, &MailCampaign::slotState, &campaign,
                         [this](int slot, const QString &state) { states[slot] << state; });
        QObject::connect(&campaign, &MailCampaign::slotIdle, &campaign,
                         [this](int slot) { events << QString("idle %1").arg(slot); });
        QObject::connect(&campaign, &MailCampaign::sent, &campaign, [this](const QString &address) {
            sent << address;
            events << "sent " + address;
        });
        // Written as "address [code-text]". The hyphen is added here and is not part of the
        // server's answer.
        QObject::connect(&campaign, &MailCampaign::failed, &campaign,
                         [this](const QString &address, int code, const QString &text) {
                             failures << QString("%1 [%2-%3]").arg(address).arg(code).arg(text);
                         });
        QObject::connect(&campaign, &MailCampaign::logMessage, &campaign,
                         [this](const QString &line) { log << line; });
        // Counted rather than flagged, so a test can tell a second campaign's end from the first
        // and notice a signal sent twice.
        QObject::connect(&campaign, &MailCampaign::finished, &campaign, [this] { ++finished; });
    }

    QStringList events;
    QHash<int, QStringList> states;
    QStringList sent;
    QStringList failures;
    QStringList log;
    int finished = 0;
};

// Sorted, because parallel connections deliver in no fixed order. Repeats are kept, so an address
// served twice makes the comparison fail.
QStringList receivedRecipients(const SmtpTestServer &server)
{
    QStringList recipients;
    for (const ReceivedMail &mail : server.messages())
        recipients += mail.recipients;
    recipients.sort();
    return recipients;
}

} // namespace

class TestMailCampaign : public QObject
{
    Q_OBJECT

private slots:
    void addressCheck_data();
    void addressCheck();
    void settingsKeepNoPassword();
    void certificatesToTrust_data();
    void certificatesToTrust();
    void serverText_data();
    void serverText();
    void startRefusals_data();
    void startRefusals();
    void twentyAtOnceThenRefilled();
    void refusedRecipientOthersGoOn();
    void messageShapes_data();
    void messageShapes();
    void textAttachmentsNameTheirCharset();
    void koreanAttachmentIntact();
    void noPasswordWithoutEncryption();
    void untrustedCertificateRefused();
    void tlsFromTheStartOnPort465();
    void stopEndsEveryTransfer();
    void twoCampaignsInARow();
};

void TestMailCampaign::addressCheck_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("wellFormed");

    QTest::newRow("plain") << "hong@club.com" << true;
    QTest::newRow("allowed marks both sides") << "hong_gil-dong.1@my-club_2.co.kr" << true;
    QTest::newRow("domain of four") << "hong@a.bc" << true;
    QTest::newRow("upper case") << "HONG@CLUB.COM" << true;
    QTest::newRow("no at") << "hong.club.com" << false;
    QTest::newRow("domain starts with a dot") << "hong@.club.com" << false;
    QTest::newRow("domain ends with a dot") << "hong@club.com." << false;
    QTest::newRow("dot before the last character") << "hong@club.c" << false;
    QTest::newRow("no dot in the domain") << "hong@clubcom" << false;
    QTest::newRow("domain of three") << "hong@a.b" << false;
    QTest::newRow("two dots in the name") << "hong..gil@club.com" << false;
    QTest::newRow("two dots in the domain") << "hong@club..com" << false;
    QTest::newRow("Korean name") << "홍길동@club.com" << false;
    QTest::newRow("Korean domain") << "hong@클럽.com" << false;
    QTest::newRow("blank") << "hong gil@club.com" << false;
    QTest::newRow("plus") << "hong+gym@club.com" << false;
    QTest::newRow("second at") << "hong@club@mail.com" << false;
    // SMTP commands put the address between angle brackets, so a bracket inside it would end it
    // early.
    QTest::newRow("angle bracket") << "hong@club.com>" << false;
    QTest::newRow("no name") << "@club.com" << false;
    QTest::newRow("empty") << "" << false;
}

void TestMailCampaign::addressCheck()
{
    QFETCH(QString, address);
    QFETCH(bool, wellFormed);
    QCOMPARE(isWellFormedEmail(address), wellFormed);
}

void TestMailCampaign::certificatesToTrust_data()
{
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<QStringList>("systemStores");
    QTest::addColumn<QString>("chosen"); // empty: refused
    QTest::addColumn<QString>("reasonPart");

    QTest::newRow("the club's file") << "club.pem" << QStringList{"system.pem"} << "club.pem"
                                     << "";
    QTest::newRow("the club's file is missing") << "gone.pem" << QStringList{"system.pem"} << ""
                                                << "CaFile의 인증서 파일을 읽을 수 없습니다: ";
    QTest::newRow("the system's first store there")
        << "" << QStringList{"none.pem", "system.pem"} << "system.pem"
        << "";
    QTest::newRow("an empty store is no store") << "" << QStringList{"empty.pem"} << ""
                                                << "ca-certificates";
    QTest::newRow("no store at all") << "" << QStringList{"none.pem"} << ""
                                     << "ca-certificates";
}

// Mail always goes out checked: against the club's file, else the system's
// store, else nowhere, with what to install.
void TestMailCampaign::certificatesToTrust()
{
    QFETCH(QString, caFile);
    QFETCH(QStringList, systemStores);
    QFETCH(QString, chosen);
    QTemporaryDir folder;
    for (const char *name : {"club.pem", "system.pem"}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("-----BEGIN CERTIFICATE-----\n");
    }
    QVERIFY(QFile(folder.filePath("empty.pem")).open(QIODevice::WriteOnly));
    const auto inFolder = [&](const QString &name) { return name.isEmpty() ? name : folder.filePath(name); };
    for (QString &store : systemStores)
        store = inFolder(store);

    QString path;
    QString error;
    QCOMPARE(certificateStore(inFolder(caFile), systemStores, &path, &error), !chosen.isEmpty());
    QCOMPARE(path, inFolder(chosen));
    QFETCH(QString, reasonPart);
    QVERIFY2(chosen.isEmpty() ? error.contains(reasonPart) : error.isEmpty(), qPrintable(error));
    QVERIFY(systemCertificateStores().contains("/etc/ssl/certs/ca-certificates.crt"));
}

void TestMailCampaign::settingsKeepNoPassword()
{
    QTemporaryDir folder;
    // The inner block writes and saves, and the outer code reads through a new IniFile, so the
    // values checked come from the disk and not from memory.
    const QString path = folder.filePath("Kinetrum.ini");
    {
        IniFile ini(path);
        // The file does not exist yet; reading it yields empty settings and no failure.
        QCOMPARE(readMailSettings(ini).server, QString());
        // Entries made by hand in the file, which saving the window's fields must leave alone.
        ini.writeString("SMTP", "CaFile", "/etc/club/ca.pem");
        ini.writeString("SMTP", "AllowPlainLocal", "1");
        MailSettings entries;
        entries.server = "mail.club.com:587";
        entries.userId = "desk";
        entries.senderName = "키네트럼";
        entries.senderAddress = "desk@club.com";
        // A different path on purpose: if writeMailEntries() wrote this field too, the club's own
        // entry would be lost.
        entries.caFile = "/elsewhere.pem";
        writeMailEntries(ini, entries);
        QVERIFY(ini.save());
    }
    const IniFile ini(path);
    const MailSettings settings = readMailSettings(ini);
    QCOMPARE(settings.server, "mail.club.com:587");
    QCOMPARE(settings.userId, "desk");
    QCOMPARE(settings.senderName, "키네트럼");
    QCOMPARE(settings.senderAddress, "desk@club.com");
    QCOMPARE(settings.caFile, "/etc/club/ca.pem"); // the club's own, not the window's
    // Left unset in the entries saved above, so it is true only because the line in the file was
    // not overwritten.
    QVERIFY(settings.allowPlainLocal);
    // Server, user, sender name and sender address plus the two entries made by hand make six. A
    // stored password would be a seventh key.
    QCOMPARE(ini.keys("SMTP").size(), 6);
}

// Without a port 25 is used, and port 465 alone switches the scheme to smtps. The last column
// tells whether the host is this computer, which matters for allowPlainLocal.
void TestMailCampaign::serverText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url"); // empty: refused
    QTest::addColumn<bool>("local");

    QTest::newRow("host") << "mail.club.com"
                          << "smtp://mail.club.com:25" << false;
    QTest::newRow("host and port") << " mail.club.com:587 "
                                   << "smtp://mail.club.com:587" << false;
    QTest::newRow("465 is TLS from the start") << "smtp.club.com:465"
                                               << "smtps://smtp.club.com:465" << false;
    // The host keeps its spelling in the URL, while recognising it as local ignores upper and
    // lower case.
    QTest::newRow("localhost") << "LocalHost:2525"
                               << "smtp://LocalHost:2525" << true;
    QTest::newRow("loopback") << "127.0.0.1"
                              << "smtp://127.0.0.1:25" << true;
    // The colons of a bare IPv6 address must not be taken for a port separator. In the URL the
    // address needs brackets, so they are added.
    QTest::newRow("IPv6 loopback") << "::1"
                                   << "smtp://[::1]:25" << true;
    QTest::newRow("IPv6 with port") << "[::1]:587"
                                    << "smtp://[::1]:587" << true;
    QTest::newRow("empty") << "  "
                           << "" << false;
    QTest::newRow("colon, no port") << "mail.club.com:"
                                    << "" << false;
    QTest::newRow("port 0") << "mail.club.com:0"
                            << "" << false;
    // One more than the highest possible port, 65535.
    QTest::newRow("port too large") << "mail.club.com:65536"
                                    << "" << false;
    QTest::newRow("port not a number") << "mail.club.com:smtp"
                                       << "" << false;
    // In a URL the part before '@' would be read as a user name and no longer as part of the host.
    QTest::newRow("user in the host") << "evil@mail.club.com"
                                      << "" << false;
    QTest::newRow("path") << "mail.club.com/x"
                          << "" << false;
    QTest::newRow("scheme") << "smtp://mail.club.com"
                            << "" << false;
    QTest::newRow("Korean host") << "메일.club.com"
                                 << "" << false;
    QTest::newRow("broken brackets") << "[::1:25"
                                     << "" << false;
}

void TestMailCampaign::serverText()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    QFETCH(bool, local);

    SmtpEndpoint endpoint;
    QString error;
    QCOMPARE(parseSmtpServer(text, &endpoint, &error), !url.isEmpty());
    // For a refused text the error is all there is to check, so the test ends before looking at
    // the endpoint.
    if (url.isEmpty()) {
        QVERIFY(error.startsWith("SMTP 서버"));
        return;
    }
    QCOMPARE(endpoint.url, url);
    QCOMPARE(endpoint.onThisComputer, local);
    QCOMPARE(endpoint.implicitTls, url.startsWith("smtps:"));
}

// Each row spoils one field and leaves the others valid, so the error shows which check refused
// it.
void TestMailCampaign::startRefusals_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("error");

    QTest::newRow("server") << "mail.club.com:x"
                            << "desk@club.com"
                            << "a@members.kr"
                            << ""
                            << "SMTP 서버의 포트가 올바르지 않습니다: mail.club.com:x";
    // The line break would end the SMTP command and begin another one, so such a sender must be
    // refused before anything is sent.
    QTest::newRow("sender") << "mail.club.com"
                            << "desk@club.com>\r\nRCPT TO:<x@y.com"
                            << "a@members.kr"
                            << ""
                            << "보낸 메일 주소가 올바르지 않습니다: desk@club.com>\r\nRCPT TO:<x@y.com";
    QTest::newRow("recipient") << "mail.club.com"
                               << "desk@club.com"
                               << "a@members.kr>"
                               << ""
                               << "받는 사람 주소가 올바르지 않습니다: a@members.kr>";
    QTest::newRow("attachment") << "mail.club.com"
                                << "desk@club.com"
                                << "a@members.kr"
                                << "/nowhere/안내.pdf"
                                << "첨부 파일을 읽을 수 없습니다: /nowhere/안내.pdf";
}

void TestMailCampaign::startRefusals()
{
    QFETCH(QString, server);
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    QFETCH(QString, attachment);
    QFETCH(QString, error);

    MailCampaign campaign;
    Watch watch(campaign);
    MailMessage message = notice();
    if (!attachment.isEmpty())
        message.attachments << attachment;
    QString reason;
    // No server is running: these checks have to fail before a connection is tried. The reason
    // comes back through the last argument.
    QVERIFY(!campaign.start({server, "desk", "pw", "키네트럼", sender}, {}, message, {recipient}, &reason));
    QCOMPARE(reason, error);
    QVERIFY(!campaign.isRunning());
    // Gives signals that might have been queued time to arrive. A refused start must send none,
    // not even finished, so callers have to go by the return value.
    QTest::qWait(50);
    QVERIFY(watch.events.isEmpty());
    QCOMPARE(watch.finished, 0);
}

void TestMailCampaign::twentyAtOnceThenRefilled()
{
    SmtpTestServer server;
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    // More than two rounds for 20 slots: 20 addresses start at once and 25 wait in the queue.
    const QStringList addresses = members(45);
    QString error;
    QVERIFY2(campaign.start(accountFor(server), trusting(server), notice(), addresses, &error),
             qPrintable(error));
    // Read before any event is processed, which shows that start() itself hands out the first
    // twenty addresses.
    QCOMPARE(campaign.queue(), addresses.mid(20));
    QVERIFY(campaign.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);
    QVERIFY(!campaign.isRunning());

    // The first twenty slots take the first twenty addresses before any slot is done.
    QStringList firstTwenty;
    for (int slot = 0; slot < 20; ++slot)
        firstTwenty << QString("started %1 %2").arg(slot).arg(addresses[slot]);
    QCOMPARE(watch.events.mid(0, 20), firstTwenty);
    QCOMPARE(watch.events.filter("started").size(), 45);
    // A slot becomes idle once, when nothing is left for it, and not between two messages.
    QCOMPARE(watch.events.filter("idle").size(), 20);
    // Address 21 has to wait for a slot, so it starts after the first message is sent. The pattern
    // must match a whole entry, hence the ".*" at its end.
    QVERIFY(watch.events.indexOf(QRegularExpression("started \\d+ member21@.*")) >
            watch.events.indexOf(QRegularExpression("sent .*")));
    QCOMPARE(watch.sent.size(), 45);
    QVERIFY(watch.failures.isEmpty());
    // Works without sorting the addresses, since members() already returns them in text order.
    QCOMPARE(receivedRecipients(server), addresses);
    QVERIFY(campaign.queue().isEmpty());
    QVERIFY(campaign.activity(0) > 0);

    for (int slot = 0; slot < 20; ++slot) {
        const QStringList states = watch.states[slot];
        QVERIFY2(states.contains("Connected!!"), qPrintable(states.join(',')));
        // The three states must follow each other without a gap. A slot that handled several
        // messages repeats them, so the first run is examined.
        QCOMPARE(states.mid(states.indexOf("MailFrom OK!!"), 3),
                 QStringList({"MailFrom OK!!", "Email Valid!!", "Email Send......."}));
    }

    const ReceivedMail mail = server.messages().first();
    QCOMPARE(mail.mailFrom, "desk@kinetrum-club.com");
    QCOMPARE(mail.mailer, "Kinetrum " + FileVersionText());
    QCOMPARE(mail.to, mail.recipients.first());
    QVERIFY(!mail.date.isEmpty());
    QVERIFY(mail.messageId.endsWith("@kinetrum-club.com>"));
    // Every message needs an ID of its own, even when the text is the same.
    QVERIFY(mail.messageId != server.messages().last().messageId);
    QCOMPARE(server.authAttempts().size(), 20); // one login per connection, reused after
    QVERIFY(server.authAttempts().first().endsWith("desk ok"));

    // The protocol is in the log; the credentials are not, not even in base64.
    QVERIFY(!watch.log.filter("MAIL FROM:<desk@kinetrum-club.com>").isEmpty());
    // Shows that the login step is logged at all; otherwise the search for credentials below would
    // prove nothing.
    QVERIFY(!watch.log.filter("> AUTH").isEmpty());
    const QString log = watch.log.join('\n');
    const QByteArray user = SmtpTestServer::user().toUtf8();
    const QByteArray password = SmtpTestServer::password().toUtf8();
    // The forms in which credentials could appear: the bare password, password and user name each
    // in base64 as AUTH LOGIN sends them, and both joined by zero bytes in base64 as AUTH PLAIN
    // sends them.
    for (const QByteArray &secret : {password, password.toBase64(), user.toBase64(),
                                     QByteArray('\0' + user + '\0' + password).toBase64()})
        QVERIFY2(!log.contains(QString::fromLatin1(secret)), secret.constData());
}

void TestMailCampaign::refusedRecipientOthersGoOn()
{
    // The options are, in order, whether STARTTLS is offered, a recipient to refuse and the delay
    // of the answer to a message in milliseconds.
    SmtpTestServer server({true, "member03@members.kr", 0});
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    QVERIFY(campaign.start(accountFor(server), trusting(server), notice(), members(5), &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);

    // One refusal is reported for its own address with the server's code and text, and the
    // campaign carries on: four of the five messages still arrive.
    QCOMPARE(
        watch.failures,
        QStringList{"member03@members.kr [550-5.1.1 <member03@members.kr>: Recipient address rejected]"});
    QCOMPARE(watch.sent.size(), 4);
    QCOMPARE(receivedRecipients(server), QStringList({"member01@members.kr", "member02@members.kr",
                                                      "member04@members.kr", "member05@members.kr"}));
    QVERIFY(!watch.log.filter("member03@members.kr [550-").isEmpty());
}

// A message uses EUC-KR as long as all its text fits and otherwise UTF-8. The rows put the
// character that does not fit into the body or the sender name, in HTML and in plain text.
void TestMailCampaign::messageShapes_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("senderName");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("charset");

    const QString korean = "회원님, 이번 주 토요일은 휴관입니다.\n감사합니다.";
    QTest::newRow("HTML in EUC-KR") << true << "<b>" + korean + "</b>"
                                    << "키네트럼 피트니스"
                                    << "text/html"
                                    << "euc-kr";
    QTest::newRow("plain text in EUC-KR") << false << korean << "키네트럼 피트니스"
                                          << "text/plain"
                                          << "euc-kr";
    QTest::newRow("a syllable EUC-KR lacks") << false << korean + " 똠양꿍 데이"
                                             << "키네트럼"
                                             << "text/plain"
                                             << "utf-8";
    QTest::newRow("emoji in HTML") << true << "<p>" + korean + " 💪</p>"
                                   << "키네트럼"
                                   << "text/html"
                                   << "utf-8";
    // The body would fit EUC-KR here; the first syllable of the name alone moves the body to UTF-8
    // as well.
    QTest::newRow("sender name EUC-KR lacks") << false << korean << "똠 피트니스"
                                              << "text/plain"
                                              << "utf-8";
    // The quotation marks need escaping in the From header, which the test below expects for this
    // row.
    QTest::newRow("ASCII sender") << true << korean << "Kinetrum \"Gym\""
                                  << "text/html"
                                  << "euc-kr";
}

void TestMailCampaign::messageShapes()
{
    QFETCH(bool, html);
    QFETCH(QString, body);
    QFETCH(QString, senderName);
    QFETCH(QString, contentType);
    QFETCH(QString, charset);

    SmtpTestServer server;
    QVERIFY(server.isListening());
    MailAccount account = accountFor(server);
    account.senderName = senderName;
    // Too long for one encoded word in the header: 74 bytes in EUC-KR become 100 characters in
    // base64, where one word may have 75. It has to be split and still come back whole.
    const QString subject = "[키네트럼] 휴관 안내 - 12월 셋째 주 토요일과 일요일은 시설 점검으로 쉽니다";
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    QVERIFY(
        campaign.start(account, trusting(server), {subject, body, html, {}}, {"hong@members.kr"}, &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);
    QCOMPARE(watch.sent, QStringList{"hong@members.kr"});

    const ReceivedMail mail = server.messages().first();
    QCOMPARE(mail.subject, subject);
    // A name with quotation marks comes back as a quoted string with a backslash before each inner
    // mark; the other names come back unchanged.
    QCOMPARE(mail.from, QString("%1 <desk@kinetrum-club.com>")
                            .arg(senderName.contains('"') ? "\"Kinetrum \\\"Gym\\\"\"" : senderName));
    QCOMPARE(mail.parts.size(), 1);
    const ReceivedPart part = mail.parts.first();
    QCOMPARE(part.contentType, contentType);
    QCOMPARE(part.charset, charset);
    QStringDecoder decoder(charset.toLatin1().constData());
    // A copy, because replace() changes the string it is called on.
    QString expected = body;
    // Line ends become CRLF and the body closes with one more: "a\nb" arrives as "a\r\nb\r\n".
    QCOMPARE(decoder.decode(part.payload), expected.replace("\n", "\r\n") + "\r\n");
    // Headers and body travel as seven-bit text, so every mail system passes them.
    for (const char byte : mail.raw)
        QVERIFY(uchar(byte) < 0x80);
}

// A text attachment says its code page, so the member's mail program shows its Korean.
void TestMailCampaign::textAttachmentsNameTheirCharset()
{
    QTemporaryDir folder;
    const QList<std::pair<QString, QByteArray>> files{
        {"utf8.txt", QString("오전 6시 요가").toUtf8()},
        {"windows.txt", QStringEncoder("CP949").encode(QString("오전 6시 요가"))},
        {"plain.txt", "06:00 yoga"},
        {"notice.pdf", "%PDF-1.4\n"}};
    MailMessage message = notice();
    for (const auto &[name, bytes] : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        message.attachments << file.fileName();
    }
    QStringList types;
    for (const PreparedMail::Attachment &attachment : prepareMail({}, message).attachments)
        types << QString::fromLatin1(attachment.type);
    QCOMPARE(types, QStringList({"text/plain; charset=UTF-8", "text/plain; charset=EUC-KR",
                                 "text/plain; charset=UTF-8", "application/pdf"}));
}

void TestMailCampaign::koreanAttachmentIntact()
{
    QTemporaryDir folder;
    // Multiplying by 7 before taking the remainder runs through all 256 byte values in every 256
    // steps, so zeros, line ends and high bytes all occur. 70000 bytes span many encoded lines.
    QByteArray content;
    for (int i = 0; i < 70000; ++i)
        content.append(char(i * 7 % 256));
    // Long, Korean, and with blanks and brackets, so the name has to be encoded in the header and
    // put together again on arrival.
    const QString name = "2024년 하반기 회원 안내문 (최종본) 꼭 읽어 주세요.pdf";
    QFile file(folder.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    // Closed before the campaign starts, so that the complete content is on the disk when the
    // attachment is read.
    file.close();
    QFile plain(folder.filePath("timetable.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("06:00 yoga\n");
    plain.close();

    SmtpTestServer server;
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    MailMessage message = notice();
    message.attachments = QStringList{file.fileName(), plain.fileName()};
    QString error;
    QVERIFY(campaign.start(accountFor(server), trusting(server), message, {"hong@members.kr"}, &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);
    QCOMPARE(watch.sent.size(), 1);

    const ReceivedMail mail = server.messages().first();
    // The body comes first, then the attachments in the order they were listed.
    QCOMPARE(mail.parts.size(), 3);
    QCOMPARE(mail.parts[0].contentType, "text/html");
    QCOMPARE(mail.parts[1].fileName, name);
    QCOMPARE(mail.parts[1].disposition, "attachment");
    QCOMPARE(mail.parts[1].contentType, "application/pdf");
    QCOMPARE(mail.parts[1].payload, content);
    QCOMPARE(mail.parts[2].fileName, "timetable.txt");
    QCOMPARE(mail.parts[2].payload, QByteArray("06:00 yoga\n"));
}

void TestMailCampaign::noPasswordWithoutEncryption()
{
    // A server that does not offer STARTTLS.
    SmtpTestServer server({false, {}, 0});
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    // Default settings do not permit an unencrypted login, not even to a server on this computer.
    // start() still succeeds, because this is found out only once the server has answered.
    QVERIFY(campaign.start(accountFor(server), {}, notice(), members(2), &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);

    const QString reason = "서버가 암호화 연결(STARTTLS)을 제공하지 않아 비밀번호를 보내지 않았습니다.";
    watch.failures.sort(); // the slots end in any order
    QCOMPARE(watch.failures, QStringList({QString("member01@members.kr [64-%1]").arg(reason),
                                          QString("member02@members.kr [64-%1]").arg(reason)}));
    // The connection ends before the login, so the server saw neither a password nor a message.
    QVERIFY(server.authAttempts().isEmpty());
    QVERIFY(server.messages().isEmpty());

    // The club may allow a server on this computer to be spoken to plainly.
    MailSettings plainLocal;
    plainLocal.allowPlainLocal = true;
    QVERIFY(campaign.start(accountFor(server), plainLocal, notice(), members(2), &error));
    // The same campaign and Watch are used again, so the count goes from 1 to 2.
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 2, Delivery);
    QCOMPARE(watch.sent.size(), 2);
    QCOMPARE(server.messages().size(), 2);
}

void TestMailCampaign::untrustedCertificateRefused()
{
    SmtpTestServer server;
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    // The server offers encryption, but the settings name no certificate authority for it.
    QVERIFY(campaign.start(accountFor(server), {}, notice(), {"hong@members.kr"}, &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);

    QCOMPARE(watch.failures.size(), 1);
    // Address and code are compared, while the wording after the code is left open.
    QVERIFY2(watch.failures.first().startsWith(QString("hong@members.kr [%1-").arg(int(60))),
             qPrintable(watch.failures.first()));
    QVERIFY(!watch.log.filter("certificate").isEmpty());
    // The certificate is checked before the login, so no credentials were given to the unknown
    // server.
    QVERIFY(server.authAttempts().isEmpty());
    QVERIFY(server.messages().isEmpty());
}

void TestMailCampaign::tlsFromTheStartOnPort465()
{
    // The port number is what selects TLS from the start, so a free higher port cannot stand in
    // for 465. Ports below 1024 are normally reserved for the administrator.
    if (geteuid() != 0)
        QSKIP("port 465 can only be listened on by the system's administrator");
    // STARTTLS is not offered; the last two options switch on TLS from the start and fix the port.
    SmtpTestServer server({false, {}, 0, true, 465});
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    QVERIFY(campaign.start(accountFor(server), trusting(server), notice(), members(3), &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);

    QCOMPARE(watch.failures, QStringList());
    QCOMPARE(receivedRecipients(server), members(3));
    // Three addresses fit into free slots at once, so each has its own connection and its own
    // login.
    QCOMPARE(server.authAttempts().filter(" desk ok").size(), 3);
    // The connection is encrypted from its first byte, so the upgrade command must not appear.
    QVERIFY(watch.log.filter("STARTTLS").isEmpty());
}

void TestMailCampaign::stopEndsEveryTransfer()
{
    // The server answers each message late: a stop that waited for those
    // answers would take this long.
    constexpr int AnswerDelayMs = 4000;
    SmtpTestServer server({true, {}, AnswerDelayMs});
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    // Stopped from a handler, as the window's button would, while messages
    // wait for the server's answer and other slots are still talking.
    qint64 stopMs = -1;
    int finishedInStop = -1;
    connect(&campaign, &MailCampaign::logMessage, this, [&](const QString &line) {
        // Stops once five messages have reached the DATA step. The Watch was connected first, so
        // its log already holds the current line. isRunning() keeps the handler from calling
        // stop() again for lines logged during or after the stop.
        if (!line.contains("> DATA") || watch.log.filter("> DATA").size() < 5 || !campaign.isRunning())
            return;
        QElapsedTimer stopping;
        stopping.start();
        campaign.stop();
        stopMs = stopping.elapsed();
        // Read right after stop() returns: finished has to be sent within the call and not later.
        finishedInStop = watch.finished;
    });
    QString error;
    QVERIFY(campaign.start(accountFor(server), trusting(server), notice(), members(45), &error));
    QTRY_VERIFY_WITH_TIMEOUT(stopMs >= 0, Delivery);

    QCOMPARE(finishedInStop, 1);
    // Half the answer delay, 2000 ms, lies clearly below the 4000 ms that waiting for the server
    // would cost.
    QVERIFY2(stopMs < AnswerDelayMs / 2, qPrintable(QString::number(stopMs)));
    QVERIFY(!campaign.isRunning());
    // What was not yet given to a slot stays queued, in order.
    const QStringList queued = campaign.queue();
    QVERIFY(!queued.isEmpty());
    // The queue must be the tail of the list: with 25 left it equals mid(20), the addresses 21 to
    // 45.
    QCOMPARE(queued, members(45).mid(45 - queued.size()));

    // The messages cut short are dropped by the server, never delivered.
    const int signalsAtStop = watch.events.size() + watch.log.size();
    const qsizetype deliveredAtStop = server.messages().size();
    // Longer than the answer delay, so a message still being worked on would have been completed
    // by then. No signal, log line or delivery may be added after the stop.
    QTest::qWait(AnswerDelayMs + 500);
    QCOMPARE(watch.events.size() + watch.log.size(), signalsAtStop);
    QCOMPARE(server.messages().size(), deliveredAtStop);
    QCOMPARE(watch.finished, 1);
}

void TestMailCampaign::twoCampaignsInARow()
{
    SmtpTestServer server;
    QVERIFY(server.isListening());
    MailCampaign campaign;
    Watch watch(campaign);
    QString error;
    QVERIFY(campaign.start(accountFor(server), trusting(server), notice(), members(3, "first"), &error));
    // A second start during a running campaign is refused and leaves the first undisturbed; the
    // recipient list below contains no "other" address.
    QVERIFY(!campaign.start(accountFor(server), trusting(server), notice(), members(3, "other"), &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 1, Delivery);

    MailMessage second = notice();
    second.subject = "두 번째 안내";
    // After finished, the same object takes a new campaign with another message.
    QVERIFY(campaign.start(accountFor(server), trusting(server), second, members(2, "second"), &error));
    QTRY_COMPARE_WITH_TIMEOUT(watch.finished, 2, Delivery);

    QCOMPARE(watch.sent.size(), 5);
    // "first" sorts before "second", so joining the two lists gives the sorted order.
    QCOMPARE(receivedRecipients(server), members(3, "first") + members(2, "second"));
    QCOMPARE(server.messages().last().subject, "두 번째 안내");
}

// Events and sockets need an application object but no display. The moc file belongs here because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMailCampaign)
#include "test_mail_campaign.moc"
