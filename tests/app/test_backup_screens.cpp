/*
 * Drives the backup, automatic backup and restore screens with clicks and key presses against a
 * real data module in a temporary application folder. Each test opens its own TestAppDir and TDm;
 * where message boxes are expected, a ScriptedMessages records them and gives the answers queued
 * beforehand. Results are read from the widgets, from the archives in the backup folder and, for
 * restores, through a second database connection, so that stored data is checked as well as what
 * the desk shows.
 */
#include "app/core/Clock.h"
#include "app/core/DataArchive.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/core/ZipArchive.h"
#include "app/ui/TFrmAutoBackup.h"
#include "app/ui/TFrmBackup.h"
#include "app/ui/TFrmRestore.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/UnopenableDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

namespace {
// Must be the day that init fixes the clock to: the tests build the expected archive names from
// it, such as 2024-03-15.zip.
const QString Today = QStringLiteral("2024-03-15");
// Starts with a space because the tests put the file count straight before it: 3 files give "3 개의
// 파일을 압축하였습니다.".
const QString CountMessage = QStringLiteral(" 개의 파일을 압축하였습니다.");

// The SQL goes past the open DbSetUp table, which therefore has to be refreshed to pick up the new
// path. A failed QVERIFY leaves only this helper; the calling test is marked failed but runs on.
void setBackupPath(TDm *dm, const QString &path)
{
    QSqlQuery q(dm->Database);
    q.prepare("UPDATE Setup SET BackupPath = :path");
    q.bindValue(":path", path);
    QVERIFY(q.exec());
    QVERIFY(dm->DbSetUp->refresh());
}

// Adds the row through the data module's own table, as opposed to SQL, so no refresh is needed
// afterwards.
void addMember(TDm *dm, const QString &gono, const QString &name)
{
    QVERIFY(dm->DbGomast->append());
    QVERIFY(dm->DbGomast->setValue("Gono", gono));
    QVERIFY(dm->DbGomast->setValue("Name", name));
    QVERIFY(dm->DbGomast->post());
}

QStringList listed(const QListWidget *list)
{
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text();
    return names;
}

// The members as a second desk sees them, opened now (after a restore swapped the files).
QStringList storedMembers(const TestAppDir &dir)
{
    // Each row comes as number and name in one text, such as 00001:홍길동, in number order, so a test
    // can compare the whole list at once.
    return ReaderConnection(dir.dataDir()).column("SELECT Gono || ':' || Name FROM Gomast ORDER BY Gono");
}
} // namespace

class TestBackupScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. The clock and the session are shared by the whole
    // process, so both are set anew here, and a run around midnight still gets the expected date.
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(21, 0)));
        logOn("마스터", "제한없음");
    }
    void cleanup() { Clock::clearFixed(); }

    void backupWritesTheDaysArchive()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "홍길동");
        // A folder not there yet is made with its parents.
        setBackupPath(dm, dir.file("백업/매일"));
        ScriptedMessages messages;
        TFrmBackup screen;
        QCOMPARE(screen.windowTitle(), "자료 백업");
        QCOMPARE(screen.lblPhotoFolder->text(), "사진저장 폴더 : " + dm->photoFolder());
        QStringList status;
        QList<int> fileGauge;
        // The status line is cleared when the backup ends, so its text is sampled at each move of
        // the whole gauge and searched afterwards.
        connect(screen.pgbWhole, &QProgressBar::valueChanged, &screen,
                [&] { status << screen.statusLine->text(); });
        connect(screen.pgbFile, &QProgressBar::valueChanged, &screen, [&](int value) { fileGauge << value; });
        // Focus and key presses need an active window; without this the focus check below could
        // not hold.
        showActive(&screen);
        QCOMPARE(QApplication::focusWidget(), screen.btnSave);
        // The backup runs inside the button's handler, so it is finished when this call returns
        // and the checks can follow without waiting.
        QTest::keyClick(screen.btnSave, Qt::Key_Return);

        const QString archive = dir.file("백업/매일/" + Today + ".zip");
        QCOMPARE(screen.lblPath->text(), archive);
        QVERIFY(QFileInfo(archive).size() > 0);
        const QStringList files = listed(screen.lstFiles);
        QVERIFY(!files.isEmpty());
        QCOMPARE(messages.shown, QStringList{QString::number(files.size()) + CountMessage});
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Information});
        QVERIFY(status.contains(' ' + files.first() + " 파일 압축중..."));
        QCOMPARE(screen.pgbWhole->value(), 100);
        // Looks through the recorded values and not at the gauge itself, whose final value is left
        // open here.
        QVERIFY(fileGauge.contains(100));
        // Back to idle.
        QVERIFY(screen.statusLine->text().isEmpty());
        QVERIFY(screen.btnSave->isEnabled());
        // A null override cursor means that the wait cursor, if one was set, was taken back as
        // often as it was set.
        QVERIFY(!QApplication::overrideCursor());
        QTest::keyClick(screen.btnSave, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    void backupFailureShowsTheReason()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // A file where the folder should be: no one, root included, can make it.
        dir.writeFile("taken", "a file");
        setBackupPath(dm, dir.file("taken/Backup"));
        ScriptedMessages messages;
        TFrmBackup screen;
        // click() reaches the handler without the screen being shown, which is enough where
        // neither focus nor keys are tested.
        screen.btnSave->click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Error});
        QVERIFY(messages.shown[0].startsWith("자료를 백업하지 못했습니다.\r\r"));
        // The message is a fixed heading, a blank line and then the reason; being longer than the
        // heading proves that a reason follows.
        QVERIFY(messages.shown[0].size() > QString("자료를 백업하지 못했습니다.\r\r").size());
        QVERIFY(!messages.shown[0].contains(CountMessage));
        QVERIFY(screen.btnSave->isEnabled());
        QVERIFY(!QApplication::overrideCursor());
    }

    void autoBackupWorksOnceShown_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("folder cannot be made") << false;
    }
    void autoBackupWorksOnceShown()
    {
        QFETCH(bool, writable);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        dir.writeFile("taken", "a file");
        setBackupPath(dm, writable ? dir.file("Backup") : dir.file("taken/Backup"));
        QString status;
        // No list can have this count, so the comparison below fails if the modal callback never
        // ran.
        int listedFiles = -1;
        // Registered before exec, which does not return until the screen closes; the callback runs
        // inside that modal loop and copies out what is checked later.
        onNextModal<TFrmAutoBackup>([&](TFrmAutoBackup &screen) {
            // The work starts only after the screen is shown, so the test keeps the event loop
            // turning until a result text appears.
            QTRY_VERIFY(!screen.statusLine->text().isEmpty());
            QVERIFY(screen.btnClose->isEnabled());
            status = screen.statusLine->text();
            listedFiles = screen.lstFiles->count();
            // Closes the screen and so ends exec below.
            QTest::keyClick(screen.btnClose, Qt::Key_Return);
        });
        TFrmAutoBackup screen;
        QCOMPARE(screen.windowTitle(), "자료 백업");
        screen.exec();
        if (writable) {
            QCOMPARE(status, ' ' + QString::number(listedFiles) + CountMessage);
            QVERIFY(QFileInfo::exists(dir.file("Backup/" + Today + ".zip")));
        } else {
            // Here the reason follows on the same line after a space, unlike the message box of
            // TFrmBackup with its blank line.
            QVERIFY(status.startsWith(" 자료를 백업하지 못했습니다. "));
            QVERIFY(!status.contains(CountMessage));
        }
    }

    void restoreAnsweredNoOrCancelledChangesNothing()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "홍길동");
        ScriptedMessages messages;
        TFrmRestore screen;
        QCOMPARE(screen.windowTitle(), "자료복구");
        // Answers are queued before the click, because the handler asks and goes on before click()
        // returns.
        messages.answerNo();
        screen.btnRestore->click();
        QCOMPARE(messages.shown,
                 QStringList{"기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?."});
        QVERIFY(messages.offeredFilter.isNull()); // no file asked for
        messages.answerYes();                     // then the file choice is cancelled
        screen.btnRestore->click();
        QCOMPARE(messages.offeredFilter, "ZIP 파일 (*.zip *.ZIP)");
        QCOMPARE(messages.shown.size(), 2);
        // No safety archive was written either: that happens only once a file has been chosen.
        QVERIFY(!QDir(dir.file("Backup")).exists() || QDir(dir.file("Backup")).isEmpty());
        QCOMPARE(screen.lstFiles->count(), 0);
        QCOMPARE(storedMembers(dir), QStringList{"00001:홍길동"});
        QCOMPARE(session().LogonOk, 1);
    }

    void restoreBringsBackTheArchivedData()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "홍길동");
        setBackupPath(dm, dir.file("Backup"));
        ScriptedMessages messages;
        {
            TFrmBackup backup;
            backup.btnSaveClick();
        }
        const QString archive = dir.file("Backup/" + Today + ".zip");
        QVERIFY(QFileInfo::exists(archive));
        // One name is changed and one member added after the backup, so the restore has to undo an
        // edit as well as remove a row.
        QVERIFY(dm->DbGomast->locate("Gono", "00001"));
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("Name", "김철수"));
        QVERIFY(dm->DbGomast->post());
        addMember(dm, "00002", "이영희");

        TFrmRestore screen;
        showActive(&screen);
        messages.shown.clear();
        messages.answerYes();
        messages.answerFile(archive);
        QTest::keyClick(screen.btnRestore, Qt::Key_Return);
        const QStringList files = listed(screen.lstFiles);
        QVERIFY(!files.isEmpty());
        // The count in the message has to match the list on the screen.
        QCOMPARE(messages.shown.last(), "압축 풀기 완료 : " + QString::number(files.size()));
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Information);
        // The desk sees the restored data at once, the member cursor on its first row.
        QCOMPARE(dm->DbGomast->recordCount(), 1);
        // recNo counts from 0, so this is the first row.
        QCOMPARE(dm->DbGomast->recNo(), 0);
        QCOMPARE(dm->DbGomast->text("Name"), "홍길동");
        QCOMPARE(storedMembers(dir), QStringList{"00001:홍길동"});
        QCOMPARE(session().LogonOk, 1);
        QVERIFY(screen.btnRestore->isEnabled());
        QVERIFY(!QApplication::overrideCursor());

        // The state before the restore was kept first; choosing it undoes the restore.
        const QString safety = dir.file("Backup/Auto_" + Today + ".zip");
        // The Auto_ prefix keeps this copy apart from the day's archive in the same folder, which
        // is the very file being restored.
        QVERIFY(QFileInfo::exists(safety));
        messages.answerYes();
        messages.answerFile(safety);
        screen.btnRestoreClick();
        QVERIFY(messages.shown.last().startsWith("압축 풀기 완료 : "));
        QCOMPARE(storedMembers(dir), (QStringList{"00001:김철수", "00002:이영희"}));
        QCOMPARE(dm->DbGomast->recordCount(), 2);
    }

    void refusedArchiveChangesNothing()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "홍길동");
        dir.writeFile("다른파일.zip", "this is no archive at all");
        ScriptedMessages messages;
        TFrmRestore screen;
        messages.answerYes();
        messages.answerFile(dir.file("다른파일.zip"));
        screen.btnRestoreClick();
        // A refused archive gives a warning; a restore that was begun and failed gives an error,
        // as in the next test.
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Warning);
        QVERIFY(messages.shown.last().startsWith("이 압축파일로는 복구할 수 없습니다."));
        QVERIFY(messages.shown.last().contains("\r\r"));
        QCOMPARE(session().LogonOk, 1);
        QVERIFY(dm->DbGomast->isOpen());
        QCOMPARE(dm->DbGomast->text("Name"), "홍길동");
        QCOMPARE(storedMembers(dir), QStringList{"00001:홍길동"});
    }

    void restoreThatCannotOpenGoesBackAndTheDeskWorksOn()
    {
        if (TestAppDir::onServer())
            QSKIP("the restored SQLite file is what fails to open here; on a server pg_restore runs in one "
                  "transaction and its failure is the core's test");
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "홍길동");
        // A database that passes every check but cannot be opened as tables:
        // a view where the visits table belongs.
        QTemporaryDir work;
        const QString copy = work.filePath("copy.db");
        QSqlQuery vacuum(dm->Database);
        // VACUUM INTO writes the live database as one complete file, so the copy can be changed
        // without touching the open one.
        vacuum.prepare("VACUUM INTO ?");
        vacuum.addBindValue(copy);
        QVERIFY(vacuum.exec());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
            db.setDatabaseName(copy);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(makeVisitsUnopenable(db));
            // The copy gets another name, so data left over from it would show up in the
            // comparisons with 홍길동 below.
            QVERIFY(q.exec("UPDATE Gomast SET Name = '김철수'"));
            db.close();
        }
        QSqlDatabase::removeDatabase("damage");
        const QString archive = work.filePath("damaged.zip");
        ZipWriter zip;
        QString error;
        QVERIFY(zip.create(archive, &error));
        // The entry must carry the name the restore looks for; under another name the archive
        // would be refused before the database was opened.
        QVERIFY(zip.addFile(copy, databaseEntryName(dm), &error));
        QVERIFY2(zip.commit({}, &error), qPrintable(error));

        ScriptedMessages messages;
        TFrmRestore screen;
        messages.answerYes();
        messages.answerFile(archive);
        screen.btnRestoreClick();
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        QVERIFY(messages.shown.last().startsWith(
            "복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.\r\r구입처에 문의하세요\r\r"));
        // The previous data is back and open: the desk goes on with it.
        QCOMPARE(session().LogonOk, 1);
        // Checks all tables and not just the members, since the failure comes from one table among
        // them.
        for (const DataTable *table : dm->tables())
            QVERIFY(table->isOpen());
        QCOMPARE(dm->DbGomast->text("Name"), "홍길동");
        QCOMPARE(storedMembers(dir), QStringList{"00001:홍길동"});
    }
};

// Makes a QApplication, which widgets need. The include below brings in the generated code for a
// Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(TestBackupScreens)
#include "test_backup_screens.moc"
