/*
 * Triggers the main window's menu items for help, update and downloads, and checks what each leads
 * to: a file opened, a program started, a question asked or a download window shown. File links
 * are caught by a URL handler and collected instead of reaching a viewer. Update tests make their
 * own libsodium key pairs and install the public half as the release key, which is replaced again
 * after each test. Modal windows block the trigger, so their callback is registered beforehand.
 */
#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "app/core/Session.h"
#include "downloads/core/ReleaseKey.h"
#include "downloads/ui/TFrmDownload.h"
#include "downloads/ui/TFrmHelpDown.h"
#include "downloads/ui/TFrmZipcodeDownload.h"
#include "shell/TFrmMain.h"
#include "tests/support/Logon.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QTest>
#include <QUrl>

#include <sodium.h>

using namespace app;
using namespace downloads;

namespace {
// A tiny "utility": it leaves a marker in its working folder.
const QByteArray Utility = "#!/bin/sh\necho started > update-marker\n";

// Needs sodium_init() to have run. A detached signature always has crypto_sign_BYTES bytes, so the
// buffer is sized up front and the length output is passed as null.
QByteArray signature(const QByteArray &bytes, const QByteArray &secretKey)
{
    QByteArray signed_(crypto_sign_BYTES, 0);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signed_.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size(),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signed_;
}

// Each object holds a freshly generated random pair, so two of them in one test never stand for
// the same signer. The buffers get their full size before the constructor body lets libsodium
// write into them.
struct Keys
{
    QByteArray publicKey{crypto_sign_PUBLICKEYBYTES, 0};
    QByteArray secretKey{crypto_sign_SECRETKEYBYTES, 0};
    Keys()
    {
        crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey.data()),
                            reinterpret_cast<unsigned char *>(secretKey.data()));
    }
};
} // namespace

class TestHelpMenu : public QObject
{
    Q_OBJECT
public slots:
    // Must be a slot, since QDesktopServices calls it by name. Being public keeps Qt Test from
    // running it as a test, which it does with private slots.
    void openUrl(const QUrl &url) { m_opened << url; }

private slots:
    void initTestCase()
    {
        // Returns 1 when the library was already initialised, which is fine; only a negative value
        // is a failure.
        QVERIFY(sodium_init() >= 0);
        QDesktopServices::setUrlHandler("file", this, "openUrl");
    }
    // The handler refers to this object, so it is removed before the object goes away.
    void cleanupTestCase() { QDesktopServices::unsetUrlHandler("file"); }
    void init()
    {
        // The list is shared by all tests, so URLs from an earlier one must not count in the next.
        m_opened.clear();
        logOn("마스터", "제한없음");
    }
    // Runs after a failed test too, so a key installed by one test does not carry over into the
    // next.
    void cleanup() { replaceReleaseKeyForTests({}); }

    void helpFileOpensWithoutQuestion()
    {
        TestAppDir dir;
        dir.openDm();
        dir.writeFile("kinetrum-help.pdf", "%PDF");
        ScriptedMessages messages;
        shell::TFrmMain main;
        main.menuItem("menuHelp")->trigger();
        QCOMPARE(m_opened, QList<QUrl>{QUrl::fromLocalFile(dir.file("kinetrum-help.pdf"))});
        QVERIFY(messages.shown.isEmpty());
    }

    void missingHelpFileOffersTheDownload()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        shell::TFrmMain main;
        main.menuItem("menuHelp")->trigger(); // No
        QCOMPARE(messages.shown, QStringList{"도움말 파일이 없습니다. \r다운로드 할까요?"});
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Confirmation);
        QVERIFY(m_opened.isEmpty());

        // Until this call the scripted answer is No, which is why the first trigger only asked.
        messages.answerYes();
        // Stays false if the window never opens, so the check after the trigger also catches a
        // missing window.
        bool shown = false;
        onNextModal<TFrmHelpDown>(
            [&](TFrmHelpDown &down) { shown = down.windowTitle() == "도움말 다운로드"; });
        main.menuItem("menuHelp")->trigger();
        QVERIFY(shown);
    }

    void signedUtilityStartsAndTheRunEnds()
    {
        TestAppDir dir;
        dir.openDm();
        const Keys release;
        replaceReleaseKeyForTests(release.publicKey);
        dir.writeFile("kinetrum-update", Utility);
        // Adds the owner's execute bit to the existing permissions, so the script can be started
        // as a program.
        QFile::setPermissions(dir.file("kinetrum-update"),
                              QFile::permissions(dir.file("kinetrum-update")) | QFile::ExeOwner);
        dir.writeFile("kinetrum-update.sig", signature(Utility, release.secretKey));
        ScriptedMessages messages;
        shell::TFrmMain main;
        main.show();
        main.menuItem("menuUpdate")->trigger();
        QVERIFY(messages.shown.isEmpty());
        // Hiding the window and logging off are checked right after the trigger, so both must
        // happen before it returns.
        QVERIFY(!main.isVisible());
        QCOMPARE(session().LogonOk, 0);
        // The utility is a separate process, so its marker appears some time later. The script
        // writes to a relative path, which is what proves the working folder.
        QTRY_VERIFY(QFile::exists(dir.file("update-marker"))); // started in the application folder
        // Ended without its closing jobs: no last-run date.
        QVERIFY(!IniFile(AppFolders::settingsPath()).hasKey("LastExec", "0"));
    }

    void unsignedUtilityIsNotStarted_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("changed byte") << "changed"
                                      << "서명이 맞지 않아";
        QTest::newRow("other key") << "other key"
                                   << "서명이 맞지 않아";
        QTest::newRow("no signature") << "no signature"
                                      << "kinetrum-update.sig";
    }
    // All three cases use an executable script that would leave the marker if run, so its absence
    // shows that the signature check stopped it and not a file that could not start.
    void unsignedUtilityIsNotStarted()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        TestAppDir dir;
        dir.openDm();
        const Keys release;
        const Keys other;
        replaceReleaseKeyForTests(release.publicKey);
        QByteArray utility = Utility;
        // Signs the unchanged script. In the "other key" case the signature is valid for these
        // bytes but comes from a pair whose public half is not the installed release key.
        const QByteArray signedBy =
            signature(Utility, fault == "other key" ? other.secretKey : release.secretKey);
        if (fault == "changed")
            utility.replace("started", "Started");
        dir.writeFile("kinetrum-update", utility);
        QFile::setPermissions(dir.file("kinetrum-update"),
                              QFile::permissions(dir.file("kinetrum-update")) | QFile::ExeOwner);
        if (fault != "no signature")
            dir.writeFile("kinetrum-update.sig", signedBy);
        ScriptedMessages messages;
        shell::TFrmMain main;
        main.show();
        main.menuItem("menuUpdate")->trigger();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().contains(message), qPrintable(messages.shown.first()));
        QCOMPARE(session().LogonOk, 1);
        QVERIFY(main.isVisible());
        // Gives a wrongly started process time to write its marker; an immediate check could pass
        // too early.
        QTest::qWait(200);
        QVERIFY(!QFile::exists(dir.file("update-marker")));
    }

    void missingUtilityOffersTheDownload()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        shell::TFrmMain main;
        main.show();
        main.menuItem("menuUpdate")->trigger(); // No
        QCOMPARE(messages.shown, QStringList{"업데이트 유틸리티가 없습니다.\r\r유틸리티를 다운로드 할까요?"});
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Information);
        QVERIFY(main.isVisible());

        messages.answerYes();
        bool shown = false;
        onNextModal<TFrmDownload>(
            [&](TFrmDownload &down) { shown = down.windowTitle() == "유틸리티 다운로드"; });
        main.menuItem("menuUpdate")->trigger();
        QVERIFY(shown);
        // Lets pending events run, so a delayed close of the main window would be noticed. Only
        // starting the utility ends the run, not downloading it.
        QTest::qWait(50);
        QVERIFY(main.isVisible());
        QCOMPARE(session().LogonOk, 1);
    }

    void downloadItemsOpenTheirWindows()
    {
        TestAppDir dir;
        dir.openDm();
        shell::TFrmMain main;
        // Both callbacks append to one string, so a single comparison checks that both windows
        // opened and in which order.
        QString titles;
        onNextModal<TFrmDownload>([&](TFrmDownload &down) { titles += down.windowTitle(); });
        main.menuItem("menuDownload")->trigger();
        onNextModal<TFrmZipcodeDownload>([&](TFrmZipcodeDownload &down) { titles += down.windowTitle(); });
        main.menuItem("menuZipcodeDownload")->trigger();
        QCOMPARE(titles, "유틸리티 다운로드우편번호 다운로드");
    }

private:
    // URLs caught by openUrl since the last init(), in the order they were opened.
    QList<QUrl> m_opened;
};

QTEST_MAIN(TestHelpMenu)
#include "test_help_menu.moc"
