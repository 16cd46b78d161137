/*
 * Checks when closing the main window makes an automatic backup: it depends on the interval and
 * last date kept in Setup, and a login cancelled at log-off prevents it. Each test writes those
 * settings, creates the window, logs on and starts an AutoBackupWatch before the close, because
 * the backup screen is modal and has to be dismissed from within. The archive, the screen's status
 * line and the stored date then tell what happened.
 */
#include "app/core/Clock.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/ui/TFrmAutoBackup.h"
#include "app/ui/TFrmLogIn.h"
#include "shell/TFrmMain.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace shell;

namespace {
// Closes the automatic backup screen once its work is done, should one come
// up while the main window closes; its status line, or empty when none came.
class AutoBackupWatch
{
public:
    AutoBackupWatch()
    {
        // Timers go on firing inside a modal screen's event loop, so this poll reaches a screen
        // that blocks the test itself.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *screen = qobject_cast<TFrmAutoBackup *>(QApplication::activeModalWidget());
            // The work is done once there is a status text and the close button is enabled; until
            // then this tick does nothing.
            if (!screen || screen->statusLine->text().isEmpty() || !screen->btnClose->isEnabled())
                return;
            status = screen->statusLine->text();
            screen->btnClose->click();
        });
        m_poll.start(10);
    }
    QString status;

private:
    QTimer m_poll;
};

// Writes past the table object, then refreshes it so that it holds the new values. A null
// backupDate is stored as NULL.
void setBackupSettings(TDm *dm, double backupChk, const QVariant &backupDate)
{
    QSqlQuery q(dm->Database);
    q.prepare("UPDATE Setup SET BackupChk = :chk, BackupDate = :date");
    q.bindValue(":chk", backupChk);
    q.bindValue(":date", backupDate);
    QVERIFY(q.exec());
    QVERIFY(dm->DbSetUp->refresh());
}
} // namespace

class TestCloseBackup : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void closeBacksUpByTheInterval_data()
    {
        QTest::addColumn<double>("backupChk");
        QTest::addColumn<QString>("backupDate");
        QTest::addColumn<bool>("due");
        QTest::newRow("0: every close") << 0.0 << "2024-03-15" << true;
        QTest::newRow("0, never backed up") << 0.0 << QString() << true;
        QTest::newRow("7, ten days ago") << 7.0 << "2024-03-05" << true;
        // The interval itself is already due: 8 to 15 March is 7 days. From 12 March it is only 3.
        QTest::newRow("7, seven days ago") << 7.0 << "2024-03-08" << true;
        QTest::newRow("7, three days ago") << 7.0 << "2024-03-12" << false;
        QTest::newRow("7, empty: counts as today") << 7.0 << QString() << false;
        QTest::newRow("7, ten days ahead") << 7.0 << "2024-03-25" << true;
        QTest::newRow("7, no date text") << 7.0 << "2024-02-31" << true;
    }
    void closeBacksUpByTheInterval()
    {
        QFETCH(double, backupChk);
        QFETCH(QString, backupDate);
        QFETCH(bool, due);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        setBackupSettings(dm, backupChk, backupDate.isNull() ? QVariant() : QVariant(backupDate));
        ScriptedMessages messages;
        TFrmMain main;
        logOn("마스터", "제한없음");
        AutoBackupWatch watch;
        QVERIFY(main.close());
        QCoreApplication::processEvents();

        const QString archive = dir.file("Backup/2024-03-15.zip");
        QCOMPARE(QFileInfo::exists(archive), due);
        QCOMPARE(watch.status.endsWith(" 개의 파일을 압축하였습니다."), due);
        const QVariant stored = ReaderConnection(dir.dataDir()).scalar("SELECT BackupDate FROM Setup");
        // Without a backup the date stays as it was; a NULL reads back as an empty string, which
        // equals the null QString of the data row.
        QCOMPARE(stored.toString(), due ? "2024-03-15" : backupDate);
        QVERIFY(messages.shown.isEmpty());
    }

    void noBackupAfterACancelledLogin()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Interval 0 is due at every close, so only the cancelled login can explain a missing
        // backup.
        setBackupSettings(dm, 0, "2024-03-01");
        ScriptedMessages messages;
        TFrmMain main;
        logOn("마스터", "제한없음");
        main.show();
        // Queued before the menu item is triggered, so it fires inside the login dialog's event
        // loop.
        QTimer::singleShot(0, [] {
            if (auto *login = qobject_cast<TFrmLogIn *>(QApplication::activeModalWidget()))
                login->btnCancel->click();
        });
        AutoBackupWatch watch;
        main.menuItem("menuLogOff")->trigger();
        QTRY_VERIFY(!main.isVisible());
        QCOMPARE(session().LogonOk, 0);
        QVERIFY(watch.status.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.file("Backup/2024-03-15.zip")));
        QCOMPARE(ReaderConnection(dir.dataDir()).scalar("SELECT BackupDate FROM Setup").toString(),
                 "2024-03-01");
    }
};

QTEST_MAIN(TestCloseBackup)
#include "test_close_backup.moc"
