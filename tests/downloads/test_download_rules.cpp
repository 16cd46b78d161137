/*
 * Checks the texts and settings around a download, the zip code file and its table, signatures and
 * the files they cover, and the HTTP transfer itself. Qt Test calls each private slot as a test,
 * and a slot whose name ends in _data supplies the rows for the slot it is named after.
 * initTestCase runs first and prepares libsodium, which the key pairs need. The release key is
 * shared state, so the test that replaces it also puts the built-in one back.
 */
#include "app/core/TDm.h"
#include "downloads/core/DownloadServer.h"
#include "downloads/core/FileDownload.h"
#include "downloads/core/ProgressTexts.h"
#include "downloads/core/ReleaseKey.h"
#include "downloads/core/ReleaseSignature.h"
#include "downloads/core/TargetFiles.h"
#include "downloads/core/ZipcodeFile.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <sodium.h>

using namespace app;
using namespace downloads;

namespace {
// A fresh Ed25519 pair per object, so a test can sign and can also show that another key's
// signature is refused. Make one after sodium_init has run.
struct KeyPair
{
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, 0};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, 0};
    KeyPair()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
    QByteArray sign(const QByteArray &bytes) const
    {
        QByteArray signature(crypto_sign_BYTES, 0);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                             reinterpret_cast<const unsigned char *>(secretKey.constData()));
        return signature;
    }
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY here returns from this helper alone: the failure is recorded, yet the calling test goes
// on. The file is closed on return, so the bytes are there for the next reader.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// One text per row, such as 135-080 역삼동, in Num order, so a single comparison covers content,
// count and order.
QStringList zipcodes(const QString &connection)
{
    QStringList found;
    QSqlQuery q(QSqlDatabase::database(connection));
    q.exec("SELECT Zipcode, Dong FROM Zipcode ORDER BY Num");
    while (q.next())
        found << q.value(0).toString() + ' ' + q.value(1).toString();
    return found;
}
} // namespace

class TestDownloadRules : public QObject
{
    Q_OBJECT
private slots:
    // sodium_init gives 0 the first time, 1 when already done and -1 on failure.
    void initTestCase() { QVERIFY(sodium_init() >= 0); }

    void progressTexts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("maximum");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        // With no time or no bytes there is no speed to divide by, so the remaining time is left
        // out.
        QTest::newRow("no time yet") << qint64(5000) << qint64(10000) << 0.0 << "Download Speed 0.00 KB/s; ";
        QTest::newRow("nothing yet") << qint64(0) << qint64(10000) << 2.0 << "Download Speed 0.00 KB/s; ";
        // 10240 bytes in one second are 10 KB/s; the 92160 bytes left take 9 seconds.
        QTest::newRow("seconds") << qint64(10240) << qint64(102400) << 1.0
                                 << "Download Speed 10.00 KB/s; 남은 시간 :  0: 0: 9";
        // 3725 KB left at 1 KB/s are 3725 seconds: 3600 + 120 + 5, shown as 1: 2: 5.
        QTest::newRow("hours") << qint64(1024) << qint64(1024 + 1024 * 3725) << 1.0
                               << "Download Speed 1.00 KB/s; 남은 시간 :  1: 2: 5";
        // 10752 / 3072 is 3.5 seconds, which is cut to 3 and not rounded.
        QTest::newRow("truncated") << qint64(3072) << qint64(3072 + 10752) << 1.0
                                   << "Download Speed 3.00 KB/s; 남은 시간 :  0: 0: 3";
        // 1000 bytes in 3 seconds are 0.3255 KB/s, so the speed is rounded while the time above is
        // cut.
        QTest::newRow("speed rounded")
            << qint64(1000) << qint64(1000) << 3.0 << "Download Speed 0.33 KB/s; 남은 시간 :  0: 0: 0";
        // More bytes than the maximum must give zero time left, not a negative one.
        QTest::newRow("past an old maximum")
            << qint64(2048) << qint64(100) << 2.0 << "Download Speed 1.00 KB/s; 남은 시간 :  0: 0: 0";
        QTest::newRow("two-digit parts") << qint64(1024) << qint64(1024 + 1024 * 45296) << 1.0
                                         << "Download Speed 1.00 KB/s; 남은 시간 : 12:34:56";
    }
    void progressTexts()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, maximum);
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(progressText(bytes, maximum, seconds), text);
    }

    void serverSetting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("server"); // empty: refused
        QTest::newRow("http with port") << "http://downloads.club.kr:8080"
                                        << "http://downloads.club.kr:8080";
        QTest::newRow("https") << " https://dl.club.kr "
                               << "https://dl.club.kr";
        QTest::newRow("empty") << ""
                               << "";
        // The refused rows from here on cover a lack of scheme, a scheme other than http or https,
        // and a lack of host.
        QTest::newRow("no scheme") << "downloads.club.kr"
                                   << "";
        QTest::newRow("ftp") << "ftp://downloads.club.kr"
                             << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("no host") << "http://"
                                 << "";
    }
    void serverSetting()
    {
        QFETCH(QString, text);
        QFETCH(QString, server);
        QUrl url;
        QString error;
        // The expected address doubles as the verdict: empty means parseDownloadServer must return
        // false and name the setting in its error.
        QCOMPARE(parseDownloadServer(text, &url, &error), !server.isEmpty());
        if (server.isEmpty())
            QVERIFY2(error.contains("[Download] Server"), qPrintable(error));
        else
            QCOMPARE(url.toString(), server);
    }

    void serverSettingIsReadFromTheSettingsFile()
    {
        TestAppDir dir;
        QUrl url;
        QString error;
        QVERIFY(!readDownloadServer(&url, &error)); // no built-in server
        QVERIFY(error.contains("Kinetrum.ini"));
        // Written after a first failed read, so the second call shows that the file is read again
        // and no earlier answer is kept.
        dir.writeFile("Kinetrum.ini", "[Download]\nServer=http://127.0.0.1:8080\n");
        QVERIFY(readDownloadServer(&url, &error));
        QCOMPARE(url.port(), 8080);
    }

    void protocolBlocksSplitAtCarriageReturns()
    {
        // The blank line that ends an HTTP header block yields no entries.
        QCOMPARE(protocolLines("GET / HTTP/1.1\r\nHost: a\r\n\r\n"),
                 (QStringList{"GET / HTTP/1.1", "Host: a"}));
        // A carriage return alone ends a line, and a line feed after it is dropped.
        QCOMPARE(protocolLines("a\rb\r\nc"), (QStringList{"a", "b", "c"}));
        // Two carriage returns in a row keep the empty line between them.
        QCOMPARE(protocolLines("a\r\r\nb"), (QStringList{"a", "", "b"}));
    }

    void zipcodeFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");      // -1: refused
        QTest::addColumn<QString>("fault"); // in the error when refused
        const QByteArray header = "zipcode,sido,gugun,dong,ri,bunji,iland,abulk\n";
        // The byte order mark and CRLF line ends must not reach the fields or spoil the header
        // comparison.
        QTest::newRow("two rows, CRLF, BOM")
            << "\xEF\xBB\xBF" + QByteArray(header).replace("\n", "\r\n") +
                   "135-080,서울,강남구,역삼동,,,,\r\n135-081,서울,강남구,역삼1동,,1~10,,\r\n"
            << 2 << "";
        // A quoted field may hold commas, and a doubled quote stands for one: the last field reads
        // A "동".
        QTest::newRow("quoted comma")
            << header + "100-011,서울,중구,\"충무로1가\",,\"1,2\",,\"A \"\"동\"\"\"\n"
            << 1 << "";
        QTest::newRow("wrong header") << QByteArray("zip,sido\n100-011,서울\n") << -1 << "1번째 줄";
        // The row before the bad one is valid, yet the file is refused as a whole.
        QTest::newRow("missing field") << header + "100-011,서울,중구,충무로1가,,,,\n100-012,서울,중구\n"
                                       << -1 << "3번째 줄";
        QTest::newRow("extra field") << header + "100-011,서울,중구,충무로1가,,,,,x\n" << -1 << "2번째 줄";
        // 0xBC cannot begin a UTF-8 character.
        QTest::newRow("bad UTF-8") << header + "100-011,\xBC\xAD\xBF\xEF,중구,충무로1가,,,,\n"
                                   << -1 << "2번째 줄";
        QTest::newRow("open quote") << header + "100-011,\"서울,중구,충무로1가,,,,\n" << -1 << "2번째 줄";
        // Six characters where the column takes four: the file is refused, the text is not cut.
        QTest::newRow("wider than the table") << header + "100-011,서울특별시청,중구,충무로1가,,,,\n"
                                              << -1 << "'시도' 항목은 4자까지";
        QTest::newRow("header only") << header << -1 << "없습니다";
        QTest::newRow("empty") << QByteArray() << -1 << "1번째 줄";
    }
    void zipcodeFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        QFETCH(QString, fault);
        QList<ZipcodeRow> read;
        QString error;
        QCOMPARE(readZipcodeFile(file, &read, &error), rows >= 0);
        if (rows < 0) {
            QVERIFY2(error.contains(fault), qPrintable(error));
            // Nothing read before the fault may be handed out.
            QVERIFY(read.isEmpty());
            return;
        }
        QCOMPARE(read.size(), rows);
        // The accepted files differ in content and are told apart by tag, so a renamed row must be
        // renamed here too. The other branch reads read[1] and needs two rows.
        if (QString(QTest::currentDataTag()) == "quoted comma") {
            QCOMPARE(read[0].Dong, "충무로1가");
            QCOMPARE(read[0].Bunji, "1,2");
            QCOMPARE(read[0].abulk, "A \"동\"");
        } else {
            QCOMPARE(read[0].Zipcode, "135-080");
            QCOMPARE(read[1].Bunji, "1~10");
        }
    }

    void zipcodesReplacedInOneTransaction()
    {
        TestAppDir dir;
        dir.openDm();
        QSqlQuery q(QSqlDatabase::database(TDm::ConnectionName));
        // An old row that must be gone afterwards: new rows replace the table's content and are
        // not added to it.
        QVERIFY(q.exec("INSERT INTO Zipcode (Zipcode, Dong) VALUES ('999-999', '옛동')"));
        QList<ZipcodeRow> rows{{"135-080", "서울", "강남구", "역삼동", "", "", "", ""},
                               {"135-081", "서울", "강남구", "역삼1동", "", "1~10", "", ""}};
        QString error;
        QVERIFY2(replaceZipcodes(TDm::ConnectionName, rows, &error), qPrintable(error));
        QCOMPARE(zipcodes(TDm::ConnectionName), (QStringList{"135-080 역삼동", "135-081 역삼1동"}));
        QVERIFY(q.exec("SELECT COUNT(*) FROM Zipcode WHERE Ri IS NULL AND Bunji = '1~10'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 1); // empty fields stored as NULL

        if (TestAppDir::onServer())
            return; // the failing row below is a SQLite trigger
        // The trigger lets the first two rows in and aborts on the third, so the failure comes in
        // the middle of the replacement.
        QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON Zipcode WHEN NEW.Dong = '실패동' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        rows.append({"000-000", "", "", "실패동", "", "", "", ""});
        QVERIFY(!replaceZipcodes(TDm::ConnectionName, rows, &error));
        QVERIFY2(error.contains("refused"), qPrintable(error));
        QCOMPARE(zipcodes(TDm::ConnectionName), (QStringList{"135-080 역삼동", "135-081 역삼1동"}));
    }

    void detachedSignatures()
    {
        const KeyPair release;
        const KeyPair other;
        const QByteArray utility = "#!/bin/sh\necho update\n";
        const QByteArray signature = release.sign(utility);
        QVERIFY(verifyDetached(utility, signature, release.publicKey));
        QByteArray changed = utility;
        changed[3] = 'X';
        QVERIFY(!verifyDetached(changed, signature, release.publicKey));
        QVERIFY(!verifyDetached(utility, other.sign(utility), release.publicKey));
        // One byte short of the 64 of a signature and, next, of the 32 of a key. verifyDetached
        // has to check these sizes itself, as libsodium's call takes no length for either.
        QVERIFY(!verifyDetached(utility, signature.left(63), release.publicKey));
        QVERIFY(!verifyDetached(utility, signature, release.publicKey.left(31)));
    }

    void releaseSignatureFiles()
    {
        QCOMPARE(releasePublicKey().size(), 32);
        const KeyPair release;
        // Swaps in a key whose secret half the test holds, so it can sign.
        replaceReleaseKeyForTests(release.publicKey);
        QTemporaryDir dir;
        const QString utility = dir.filePath("kinetrum-update");
        writeAll(utility, "utility");
        QString error;
        QVERIFY(!checkReleaseSignature(utility, &error));
        QVERIFY2(error.contains("kinetrum-update.sig") && error.contains("없어"), qPrintable(error));
        writeAll(utility + ".sig", release.sign("utility"));
        QVERIFY2(checkReleaseSignature(utility, &error), qPrintable(error));
        // Same length, one letter changed, with the old signature still beside it.
        writeAll(utility, "utilitY");
        QVERIFY(!checkReleaseSignature(utility, &error));
        QVERIFY2(error.contains("서명이 맞지 않아"), qPrintable(error));
        // An empty key brings the built-in one back, so later tests do not run with this pair.
        replaceReleaseKeyForTests({});
        QVERIFY(releasePublicKey() != release.publicKey);
    }

    void signReleaseScript()
    {
        QTemporaryDir dir;
        QProcess keygen;
        keygen.start(KINETRUM_SIGN_RELEASE_SCRIPT, {"keygen", dir.filePath("keys")});
        QVERIFY(keygen.waitForFinished());
        QCOMPARE(keygen.exitCode(), 0);
        const QString secret = dir.filePath("keys/release-secret.pem");
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The mask keeps the six group and other bits and the owner's read bit; equality means
        // that just the last is set.
        QCOMPARE(QFile::permissions(secret) & (others | QFile::ReadOwner), QFile::ReadOwner); // mode 600
        QByteArray publicKey;
        const QString list = readAll(dir.filePath("keys/release-public-key.txt"));
        // Each entry such as 0x1f becomes one byte, read as base 16; exactly 32 must come out for
        // a public key.
        for (const auto &m : QRegularExpression("0x([0-9a-f]{2})").globalMatch(list))
            publicKey += char(m.captured(1).toInt(nullptr, 16));
        QCOMPARE(publicKey.size(), 32);
        QVERIFY(QString::fromUtf8(keygen.readAllStandardOutput()).contains(list.trimmed()));

        const QString utility = dir.filePath("kinetrum-update");
        writeAll(utility, "#!/bin/sh\nexit 0\n");
        QProcess sign;
        sign.start(KINETRUM_SIGN_RELEASE_SCRIPT, {"sign", secret, utility});
        QVERIFY(sign.waitForFinished());
        QCOMPARE(sign.exitCode(), 0);
        const QByteArray signature = readAll(utility + ".sig");
        QCOMPARE(signature.size(), 64);
        // The script signs and the program's own function verifies, so this shows that both use
        // the same key and signature format.
        QVERIFY(verifyDetached(readAll(utility), signature, publicKey));
        QVERIFY(!verifyDetached("#!/bin/sh\nexit 1\n", signature, publicKey));

        QProcess again; // a second key pair over the first would orphan its signatures
        again.start(KINETRUM_SIGN_RELEASE_SCRIPT, {"keygen", dir.filePath("keys")});
        QVERIFY(again.waitForFinished());
        QVERIFY(again.exitCode() != 0);
    }

    void targetFilesAllOrNone()
    {
        QTemporaryDir dir;
        const QString utility = dir.filePath("kinetrum-update");
        QString error;
        // The flag marks a file to be made executable; left out, as for the signature, the file is
        // not.
        QVERIFY(writeTargetFiles({{utility, "new", true}, {utility + ".sig", "sig"}}, &error));
        QCOMPARE(readAll(utility), "new");
        QCOMPARE(readAll(utility + ".sig"), "sig");
        QVERIFY(QFile::permissions(utility) & QFile::ExeOwner);
        QVERIFY(!(QFile::permissions(utility + ".sig") & QFile::ExeOwner));

        // The second cannot be written: the first keeps its old content.
        QVERIFY(
            !writeTargetFiles({{utility, "newer", true}, {dir.filePath("missing/x.sig"), "sig"}}, &error));
        QVERIFY(error.contains("missing/x.sig"));
        QCOMPARE(readAll(utility), "new");
        // The listing also shows that no half-written or temporary file stays behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{"kinetrum-update", "kinetrum-update.sig"}));
    }

    void fileDownload_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("good") << "/help/a.pdf" << true << "";
        QTest::newRow("missing") << "/help/none.pdf" << false << "HTTP/1.1 404 Not Found";
        QTest::newRow("redirect") << "/moved" << false << "HTTP/1.1 302 Found";
        QTest::newRow("cut") << "/cut" << false << "Connection closed";
        // An empty path marks the case with no server listening, not a request path.
        QTest::newRow("refused") << "" << false << "refused";
    }
    void fileDownload()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, errorText);
        HttpTestServer server;
        const QByteArray body(200000, 'k');
        server.serve("/help/a.pdf", body);
        server.redirect("/moved", "/help/a.pdf");
        // Announces 200000 bytes but sends 1000, so the connection ends in the middle of the body.
        HttpTestServer::Response cut;
        cut.body = body.left(1000);
        cut.announcedLength = body.size();
        server.serve("/cut", cut);
        const QUrl url = path.isEmpty()
                             ? QUrl(QString("http://127.0.0.1:%1").arg(HttpTestServer::closedPort()))
                             : QUrl(server.url());

        FileDownload download;
        QSignalSpy finished(&download, &FileDownload::finished);
        QSignalSpy statuses(&download, &FileDownload::statusText);
        QSignalSpy sent(&download, &FileDownload::sentLines);
        QSignalSpy received(&download, &FileDownload::receivedLines);
        QSignalSpy started(&download, &FileDownload::started);
        download.start(url, path.isEmpty() ? "/help/a.pdf" : path);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished[0][0].toBool(), ok);
        QVERIFY2(finished[0][1].toString().contains(errorText), qPrintable(finished[0][1].toString()));
        // A cut download gives no body at all, though its first 1000 bytes were sent.
        QCOMPARE(download.body(), ok ? body : QByteArray());
        QCOMPARE(statuses.first()[0].toString(), "Resolving hostname 127.0.0.1.");
        QCOMPARE(statuses.last()[0].toString(), "Disconnected.");
        if (path.isEmpty())
            return;
        QCOMPARE(server.requests.size(), 1); // a redirect is not followed
        const QStringList request = server.requests.first();
        QCOMPARE(request.first(), "GET " + path + " HTTP/1.1");
        QVERIFY(request.contains("Accept: text/html, */*"));
        QVERIFY(request.contains("User-Agent: " + FileDownload::userAgent()));
        QVERIFY(FileDownload::userAgent().startsWith("Kinetrum/3."));
        QVERIFY(
            statuses.contains(QVariantList{QString("Connecting to 127.0.0.1:%1.").arg(server.serverPort())}));
        const QStringList sentLines = sent.first()[0].toStringList();
        QCOMPARE(sentLines.first(), "GET " + path + " HTTP/1.1");
        QVERIFY(sentLines.contains("User-Agent: " + FileDownload::userAgent()));
        const QStringList receivedLines = received.first()[0].toStringList();
        // The cut transfer still opened with 200 OK and failed later; for 404 and 302 the status
        // line is itself the error text.
        QCOMPARE(receivedLines.first(), ok || path == "/cut" ? "HTTP/1.1 200 OK" : errorText);
        // started reports the announced length, so the cut download also gives 200000.
        if (ok || path == "/cut")
            QCOMPARE(started.first()[0].toLongLong(), qint64(body.size()));
    }
};

QTEST_GUILESS_MAIN(TestDownloadRules)
#include "test_download_rules.moc"
