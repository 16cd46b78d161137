#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/IniFile.h"
#include "app/core/SingleInstance.h"
#include "app/core/TDm.h"
#include "app/ui/TFrmAutoBackup.h"
#include "app/ui/TFrmLogIn.h"
#include "members/ui/TFrmKiosk.h"
#include "members/ui/TFrmKioskExit.h"
#include "shell/Startup.h"
#include "shell/TFrmMain.h"
#include "shell/TFrmSplash.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <sys/stat.h>

using namespace app;
using namespace shell;

namespace {
// Must be called before login(). It only queues the answer, which finds the login dialog as the
// active modal widget once that dialog's event loop runs. With `cancel` set the password is not
// used.
void answerLogin(const QString &password, bool cancel = false)
{
    // The lambda captures by copy because this function has returned, and its parameters are gone,
    // by the time the timer fires.
    QTimer::singleShot(0, [=] {
        auto *login = qobject_cast<TFrmLogIn *>(QApplication::activeModalWidget());
        QVERIFY(login);
        if (cancel) {
            login->btnCancel->click();
            return;
        }
        login->edtPasswd->setText(password);
        login->btnLogin->click();
    });
}
// Notes, for each message, whether the splash window was still showing.
class SplashWatch : public ScriptedMessages
{
public:
    // One entry per show() call, in order, so an expected list of one `false` also proves that a
    // single message came.
    QList<bool> splashUp;

    void show(QWidget *parent, Kind kind, const QString &text) override
    {
        // The tests hold no pointer to the splash, so it is searched for among the top-level
        // windows. A splash that is hidden and one that no longer exists both count as not
        // showing.
        bool up = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            up = up || (qobject_cast<TFrmSplash *>(w) && w->isVisible());
        splashUp << up;
        ScriptedMessages::show(parent, kind, text);
    }
};

// The alias of a server that is not there: a socket folder where nothing listens fails at once.
QByteArray unreachableAlias(const QString &socketFolder)
{
    // A PostgreSQL host that starts with a slash is taken as the folder of a Unix socket. With
    // /tmp/x as the folder and port 5432 the driver looks for /tmp/x/.s.PGSQL.5432, the path that
    // its error text then names.
    return QString("[Quorvel2]\nDRIVER=QPSQL\nHOST=%1\nPORT=5432\nDATABASE=club\nUSER=desk1\n")
        .arg(socketFolder)
        .toUtf8();
}

// This run's own database: the test server's, or the data folder's file.
QByteArray reachableAlias(const TestAppDir &dir)
{
    return TestAppDir::onServer() ? dir.serverAlias()
                                  : "[Quorvel2]\nDRIVER=QSQLITE\nPATH=" + dir.dataDir().toUtf8() + "\n";
}

// A file that cannot be opened gives an empty array, so a missing file fails a comparison with
// non-empty content.
QByteArray fileContent(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Answers the question about the server; before answering, it can point the
// alias somewhere else, as the club's administrator would meanwhile.
class ServerQuestions : public ScriptedMessages
{
public:
    // May stay empty. When set, it runs at every question, before the answer is returned, so its
    // changes are in place when the caller acts on the answer.
    std::function<void()> beforeAnswer;
    QList<bool> splashUp;

    bool ask(QWidget *parent, Kind kind, const QString &text) override
    {
        bool up = false;
        for (QWidget *w : QApplication::topLevelWidgets())
            up = up || (qobject_cast<TFrmSplash *>(w) && w->isVisible());
        splashUp << up;
        if (beforeAnswer)
            beforeAnswer();
        return ScriptedMessages::ask(parent, kind, text);
    }
};
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Goes the whole way of a desk: prepare, log in, show the main window, quit through the menu,
    // back up, end with 0.
    void startLogInAndQuit()
    {
        TestAppDir dir;
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(startup.prepare());
        answerLogin("1234");
        startup.login();
        TFrmMain *main = startup.mainWindow();
        QStringList panels;
        QString backupStatus;
        // Fires inside run()'s event loop. The locals captured by reference stay valid because
        // run() returns only after the quit triggered below.
        QTimer::singleShot(50, [&] {
            for (int i = 0; i < TFrmMain::PanelCount; ++i)
                panels << main->statusPanel(i)->text();
            // A new club backs up at every close.
            QTimer::singleShot(0, [&backupStatus] {
                TFrmAutoBackup *backup = nullptr;
                // The dialog may not exist yet, or may still be at work. The macro keeps events
                // running until the close button is enabled and the status line has text, and only
                // then is the result read.
                QTRY_VERIFY((backup = qobject_cast<TFrmAutoBackup *>(QApplication::activeModalWidget())) &&
                            backup->btnClose->isEnabled() && !backup->statusLine->text().isEmpty());
                backupStatus = backup->statusLine->text();
                backup->btnClose->click();
            });
            // Comes after the timer above is queued: the backup dialog opens while quitting, and
            // nothing else would close it.
            main->menuItem("menuQuit")->trigger();
        });
        QCOMPARE(startup.run(), 0);
        QCOMPARE(panels.size(), 8);
        QCOMPARE(panels[0], "관리자");
        // answerLogin() typed a password only, so this user name was supplied by the login itself.
        QCOMPARE(panels[1], "마스터");
        QCOMPARE(panels[2], "권한");
        QCOMPARE(panels[3], "제한없음");
        QCOMPARE(panels[4], "판매자");
        QVERIFY(panels[6].startsWith("버전 : "));
        QCOMPARE(QApplication::applicationDisplayName(), "키네트럼");
        // The key tells a completed desk session from other runs: after a cancelled login and
        // after a kiosk run it is absent.
        QVERIFY(IniFile(dir.file("Kinetrum.ini")).hasKey("LastExec", "0"));
        QVERIFY2(backupStatus.endsWith(" 개의 파일을 압축하였습니다."), qPrintable(backupStatus));
        // A server's desk keeps nothing in a data folder until it stores a photo or a backup.
        QCOMPARE(QFileInfo::exists(dir.dataDir()), !TestAppDir::onServer());
    }

    // The kiosk starts beside the desk's copy, without a login, and ends only
    // for an operator; on a new club that is the first-run operator.
    void kioskBesideTheDesk()
    {
        TestAppDir dir;
        // Plays the desk's running copy and keeps its hold on the folder until the test ends.
        const SingleInstance desk(dir.path());
        QVERIFY(desk.acquired());
        Startup startup({"kinetrum", "--app-dir", dir.path(), "--kiosk"});
        QVERIFY(startup.prepare());
        QVERIFY(!startup.mainWindow());
        // The kiosk's hold goes by a key of its own next to the desk's. prepare() has taken it, so
        // a further kiosk on this folder would be refused.
        QVERIFY(!SingleInstance(dir.path(), "kiosk").acquired());
        members::TFrmKiosk *kiosk = startup.kioskWindow();
        bool fullScreen = false;
        QTimer::singleShot(50, [&] {
            // Read before leaving, since the window is no longer visible once run() has returned.
            fullScreen = kiosk->isFullScreen();
            // Queued before leave(), which opens the operator check as a modal dialog. The kiosk
            // closes after this name and password are accepted.
            QTimer::singleShot(0, [] {
                auto *check = qobject_cast<members::TFrmKioskExit *>(QApplication::activeModalWidget());
                QVERIFY(check);
                check->edtUser->setText("마스터");
                check->edtPasswd->setText("1234");
                check->btnOk->click();
            });
            kiosk->leave();
        });
        QCOMPARE(startup.run(), 0);
        QVERIFY(fullScreen);
        QVERIFY(!kiosk->isVisible());
        QVERIFY(!IniFile(dir.file("Kinetrum.ini")).hasKey("LastExec", "0"));
    }

    // The data folder is written relative to the application folder, so the
    // folder moved or renamed whole keeps its club.
    void movedFolderKeepsItsClub()
    {
        if (TestAppDir::onServer())
            QSKIP("the data of a server stays where it is");
        QTemporaryDir parent;
        const QString before = parent.filePath("club");
        QVERIFY(QDir().mkpath(before));
        {
            Startup startup({"kinetrum", "--app-dir", before});
            QVERIFY(startup.prepare());
            QSqlQuery q(Dm->Database);
            QVERIFY(q.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동')"));
        }
        QVERIFY(fileContent(before + "/Aliases.ini").contains("PATH=Data\n"));
        const QString after = parent.filePath("club-moved");
        QVERIFY(QDir().rename(before, after));
        ScriptedMessages messages;
        Startup startup({"kinetrum", "--app-dir", after});
        QVERIFY(startup.prepare());
        QVERIFY(messages.shown.isEmpty());
        QSqlQuery q(Dm->Database);
        QVERIFY(q.exec("SELECT Name FROM Gomast") && q.next());
        QCOMPARE(q.value(0).toString(), "홍길동");
        QVERIFY(!QFileInfo::exists(before));
    }

    // An alias naming a data folder that is not there asks before an empty club is made there.
    void missingDataFolderIsAskedAbout_data()
    {
        QTest::addColumn<bool>("makeNew");
        QTest::newRow("No: the run ends, nothing made") << false;
        QTest::newRow("Yes: a new club there") << true;
    }
    void missingDataFolderIsAskedAbout()
    {
        QFETCH(bool, makeNew);
        if (TestAppDir::onServer())
            QSKIP("a server's data has no folder");
        TestAppDir dir;
        QTemporaryDir elsewhere;
        const QString gone = elsewhere.filePath("old-place/Data");
        dir.writeFile("Aliases.ini", "[Quorvel2]\nDRIVER=QSQLITE\nPATH=" + gone.toUtf8() + "\n");
        ScriptedMessages messages;
        makeNew ? messages.answerYes() : messages.answerNo();
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QCOMPARE(startup.prepare(), makeNew);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().startsWith("자료 폴더가 없습니다.\r\r" + gone + "\r\r"),
                 qPrintable(messages.shown.first()));
        QCOMPARE(QFileInfo::exists(gone + "/Kinetrum.db"), makeNew);
        if (!makeNew)
            QCOMPARE(startup.exitCode(), 1);
    }

    // Members' personal data is for this account only, whatever the umask and
    // whatever an older program left open.
    void clubFilesAreClosedToOthers()
    {
        TestAppDir dir;
        const mode_t previous = ::umask(022);
        {
            Startup first({"kinetrum", "--app-dir", dir.path()});
            QVERIFY(first.prepare());
        }
        QDir().mkpath(dir.file("Images"));
        dir.writeFile("Images/00001.jpg", "사진");
        for (const QString &name : {QString(), QString("Data"), QString("Images")})
            QVERIFY(!QFileInfo::exists(dir.file(name)) ||
                    QFile::setPermissions(dir.file(name), QFile::Permissions(0x7755)));
        for (const char *name : {"Kinetrum.ini", "Aliases.ini", "Images/00001.jpg"})
            QVERIFY(QFile::setPermissions(dir.file(name), QFile::Permissions(0x6644)));
        ::umask(022);
        Startup again({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(again.prepare());
        const mode_t now = ::umask(previous);
        QCOMPARE(now, mode_t(077));
        const auto othersMay = [&](const QString &name) {
            return (QFileInfo(dir.file(name)).permissions() &
                    (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                     QFile::WriteOther | QFile::ExeOther)) != 0;
        };
        QStringList open;
        QStringList names{"", "Kinetrum.ini", "Aliases.ini", "Images", "Images/00001.jpg", ".kinetrum.lock"};
        if (!TestAppDir::onServer())
            names << "Data"
                  << "Data/Kinetrum.db";
        for (const QString &name : names)
            if (othersMay(name))
                open << name;
        QCOMPARE(open, QStringList());
    }

    // What killed backups, imports and restores left is removed at the next start; the club's own files stay.
    void leftoversOfUnfinishedWorkAreRemoved()
    {
        TestAppDir dir;
        {
            Startup first({"kinetrum", "--app-dir", dir.path()});
            QVERIFY(first.prepare());
        }
        QVERIFY(QDir().mkpath(dir.file("Backup")));
        const QStringList litter{"Backup/.2024-03-01.zip.AbC123", "Backup/.Kinetrum.db.x1Y2z3",
                                 ".kinetrum-import-photos-Qw3rTy/00001.jpg",
                                 ".kinetrum-restore-Zx9Cv8/staging/memo.txt"};
        const QStringList kept{"Backup/2024-03-01.zip", "Backup/.my-notes.txt", ".kinetrum-mine/keep.txt",
                               "Backup/.2024-03-02.zip.toolong7"};
        for (const QString &name : litter + kept) {
            QVERIFY(QDir().mkpath(QFileInfo(dir.file(name)).path()));
            dir.writeFile(name, "x");
        }
        Startup again({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(again.prepare());
        for (const QString &name : litter)
            QVERIFY2(!QFileInfo::exists(dir.file(name)), qPrintable(name));
        QVERIFY(!QFileInfo::exists(dir.file(".kinetrum-import-photos-Qw3rTy")));
        QVERIFY(!QFileInfo::exists(dir.file(".kinetrum-restore-Zx9Cv8")));
        for (const QString &name : kept)
            QVERIFY2(QFileInfo::exists(dir.file(name)), qPrintable(name));
    }

    // A cancelled login is an ordinary end, not a failure: run() still has to be called, and it
    // returns 0 without having shown the main window that prepare() built.
    void cancelledLoginEndsTheRun()
    {
        TestAppDir dir;
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(startup.prepare());
        answerLogin(QString(), true);
        startup.login();
        QCOMPARE(startup.run(), 0);
        QVERIFY(!startup.mainWindow()->isVisible());
        QVERIFY(!IniFile(dir.file("Kinetrum.ini")).hasKey("LastExec", "0"));
    }

    void failureIsReportedWithoutTheSplash_data()
    {
        QTest::addColumn<QString>("broken");     // a file of the application folder
        QTest::addColumn<bool>("folderInPlace"); // a folder where the file belongs, else garbage
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged database") << "Data/Kinetrum.db" << false << "Kinetrum.db";
        // A folder standing where the settings file belongs cannot be read as a file, whatever
        // rights the user has.
        QTest::newRow("unreadable settings") << "Kinetrum.ini" << true << "설정 파일을 읽을 수 없습니다.";
    }
    void failureIsReportedWithoutTheSplash()
    {
        QFETCH(QString, broken);
        QFETCH(bool, folderInPlace);
        QFETCH(QString, message);
        TestAppDir dir;
        if (broken.startsWith("Data/") && TestAppDir::onServer())
            QSKIP("a damaged SQLite file");
        const QString path = dir.file(broken);
        // Makes either the broken path itself as a folder or just its parent: "Kinetrum.ini" with
        // true becomes a folder of that name, while "Data/Kinetrum.db" with false creates only
        // Data.
        QVERIFY(QDir().mkpath(folderInPlace ? path : QFileInfo(path).path()));
        if (!folderInPlace) {
            // The file object ends with this block, which closes it, so all 2048 bytes are on disk
            // before prepare() looks at them.
            QFile garbage(path);
            QVERIFY(garbage.open(QIODevice::WriteOnly));
            garbage.write(QByteArray(2048, 'x'));
        }
        SplashWatch messages;
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(!startup.prepare());
        QCOMPARE(startup.exitCode(), 1);
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Error});
        QVERIFY(messages.shown.first().contains(message));
        QCOMPARE(messages.splashUp, QList<bool>{false});
        // The broken item must be left as it was found. A fresh database put in its place would
        // change the size from 2048.
        QCOMPARE(QFileInfo(path).isDir(), folderInPlace);
        if (!folderInPlace)
            QCOMPARE(QFileInfo(path).size(), 2048);
    }

    // A desk whose server is not there says where it looked and why, and
    // offers to try again; quitting ends the run and leaves nothing behind.
    void unreachableServerCanBeQuit()
    {
        TestAppDir dir;
        QTemporaryDir nowhere;
        const QByteArray alias = unreachableAlias(nowhere.path());
        dir.writeFile("Aliases.ini", alias);
        ServerQuestions messages;
        messages.answerNo();
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(!startup.prepare());
        QCOMPARE(startup.exitCode(), 1);
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Warning});
        const QString text = messages.shown.first();
        // The place is put together from the alias as user@host:port/database, with the socket
        // folder standing as the host.
        QVERIFY2(text.startsWith("데이터베이스 서버에 연결할 수 없습니다.\r\rdesk1@" + nowhere.path() +
                                 ":5432/club\r"),
                 qPrintable(text));
        QVERIFY2(text.contains(nowhere.path() + "/.s.PGSQL.5432"), qPrintable(text)); // the driver's reason
        QVERIFY(text.endsWith("다시 연결할까요?"));
        QCOMPARE(messages.splashUp, QList<bool>{false});
        QCOMPARE(messages.unanswered, 0);
        QVERIFY(!startup.mainWindow());
        QCOMPARE(fileContent(dir.file("Aliases.ini")), alias);
        QVERIFY(!QFileInfo::exists(dir.dataDir()));
        QVERIFY(!QFileInfo::exists(dir.file("Kinetrum.ini")));
        // No local database may be started in place of the server. The pattern also catches side
        // files such as Kinetrum.db-wal, in any subfolder.
        QVERIFY(!QDirIterator(dir.path(), {"*.db*"}, QDir::Files, QDirIterator::Subdirectories).hasNext());
    }

    // Retrying after the server is there again starts the desk as usual, on that server.
    void unreachableServerRetried()
    {
        TestAppDir dir;
        QTemporaryDir nowhere;
        dir.writeFile("Aliases.ini", unreachableAlias(nowhere.path()));
        ServerQuestions messages;
        int asked = 0;
        // Two questions mean three attempts: the first fails, the second fails on the unchanged
        // alias, and the third succeeds because the file was rewritten before the second answer.
        // This works only if each attempt reads the alias file anew.
        messages.beforeAnswer = [&] {
            // Still not there the first time; then the alias names a database that is.
            if (++asked == 2)
                dir.writeFile("Aliases.ini", reachableAlias(dir));
        };
        messages.answerYes(2);
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(startup.prepare());
        QCOMPARE(asked, 2);
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(startup.mainWindow());
        // Shows that the tables were opened and read, not merely that a connection was made.
        QVERIFY(Dm && Dm->DbSetUp->recordCount() == 1);
        QCOMPARE(fileContent(dir.file("Aliases.ini")), reachableAlias(dir));
        QCOMPARE(QFileInfo::exists(dir.dataDir()), !TestAppDir::onServer());
    }

    // A server that restarts under the desk is said once, in words; the desk
    // reconnects, its tables open again, and what was committed stays whole.
    void serverRestartIsReconnectedOnce()
    {
        if (!TestAppDir::onServer())
            QSKIP("restarts a PostgreSQL server of its own");
        QTemporaryDir server;
        QCOMPARE(QProcess::execute(KINETRUM_TEST_SERVER, {"start", server.path()}), 0);
        // Stopped after the desk has let go of it, however the test ends.
        const std::unique_ptr<QTemporaryDir, std::function<void(QTemporaryDir *)>> stopped(
            &server, [](QTemporaryDir *folder) {
                QProcess::execute(KINETRUM_TEST_SERVER, {"stop", folder->path()});
            });
        TestAppDir dir;
        dir.writeFile(
            "Aliases.ini",
            QString("[Quorvel2]\nDRIVER=QPSQL\nPATH=%1\nHOST=%2\nDATABASE=postgres\nUSER=postgres\n")
                .arg(dir.dataDir(), server.path())
                .toUtf8());
        ServerQuestions messages;
        messages.answerYes();
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(startup.prepare());
        QVERIFY(QSqlQuery(Dm->Database).exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동')"));

        QCOMPARE(QProcess::execute(KINETRUM_TEST_SERVER, {"restart", server.path()}), 0);
        // Every table read fails at once, as the grids would.
        for (DataTable *table : Dm->tables())
            table->refresh();
        QTRY_VERIFY(!messages.shown.isEmpty());
        QTest::qWait(100); // the other tables' failures arrive and say nothing more
        QCOMPARE(messages.shown.size(), 1);
        // A later read works on the new connection and says nothing.
        QVERIFY(Dm->DbGomast->refresh());
        QTest::qWait(50);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().startsWith("데이터베이스 서버와 연결이 끊어졌습니다.\r\rpostgres@"),
                 qPrintable(messages.shown.first()));
        QVERIFY(Dm->Database.isOpen());
        QCOMPARE(Dm->DbGomast->recordCount(), 1);
        QSqlQuery q(Dm->Database);
        QVERIFY(q.exec("SELECT count(*) FROM Gomast") && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A read that fails behind a screen is told once, after the read, not inside it.
    void failedReadIsShownOnce()
    {
        TestAppDir dir;
        ScriptedMessages messages;
        Startup startup({"kinetrum", "--app-dir", dir.path()});
        QVERIFY(startup.prepare());
        // The table is renamed over a separate connection, so the data module learns of it only
        // when its next read fails.
        ReaderConnection(dir.file("Data")).exec("ALTER TABLE DamDang RENAME TO Gone");
        QVERIFY(!Dm->DbDamdang->refresh());
        QVERIFY(!Dm->DbDamdang->refresh());
        QVERIFY(messages.shown.isEmpty());
        // Both failed reads have returned by now with nothing shown. The message waits for the
        // event loop, and the two failures produce one message between them.
        QCoreApplication::processEvents();
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Error});
        QVERIFY2(messages.shown[0].startsWith("담당자 자료를 읽을 수 없습니다.\r\rDamDang.DB: "),
                 qPrintable(messages.shown[0]));
        QVERIFY2(messages.shown[0].contains(TestAppDir::onServer() ? "does not exist" : "no such table"),
                 qPrintable(messages.shown[0]));
    }

    void secondCopyEndsSilently()
    {
        TestAppDir dir;
        QProcess first;
        first.setProcessChannelMode(QProcess::MergedChannels);
        first.start(KINETRUM_BINARY, {"--app-dir", dir.path()});
        QVERIFY(first.waitForStarted());
        // The first copy holds the folder once its tables exist.
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(dir.file("Kinetrum.ini")) && waited.elapsed() < 20000)
            QTest::qWait(50);
        QVERIFY(QFile::exists(dir.file("Kinetrum.ini")));
        // Started in another environment (after su, with a runtime folder of its own), it still finds the
        // first.
        QTemporaryDir otherRuntime;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
        QProcess second;
        second.setProcessEnvironment(environment);
        second.setProcessChannelMode(QProcess::MergedChannels);
        second.start(KINETRUM_BINARY, {"--app-dir", dir.path()});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
        // Once the first copy is gone, the folder can be used again.
        QProcess third;
        third.start(KINETRUM_BINARY, {"--app-dir", dir.path()});
        QVERIFY(third.waitForStarted());
        QVERIFY(!third.waitForFinished(1500));
        third.kill();
        third.waitForFinished();
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
