/*
 * Runs the birthday calculation over a small member table and checks the dates and ages it leaves
 * on disk. Members go in by SQL, the screen is opened from the main menu and driven while it is
 * modal, and a second connection reads the result. The clock stands at 2017-01-10, so the expected
 * dates belong to 2017.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "members/ui/TFrmBirthDayCalcu.h"
#include "shell/TFrmMain.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace shell;
using namespace members;

namespace {
// 'before' and -1 are markers: a row that still shows them was not written by the pass.
void addMember(const QSqlDatabase &db, const QString &gono, const QString &birthDay, const QString &kind)
{
    QSqlQuery q(db);
    q.prepare("INSERT INTO Gomast (Gono, BirthDay, bEm, yBirthDay, Nai) VALUES (?, ?, ?, 'before', -1)");
    q.addBindValue(gono);
    q.addBindValue(birthDay);
    q.addBindValue(kind);
    QVERIFY(q.exec());
}
} // namespace

class TestBirthdayPass : public QObject
{
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2017, 1, 10), QTime(9, 0))); }
    void cleanup() { Clock::clearFixed(); }

    void everyMemberInOnePass()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The age counts the birth year as one: 2017 - 1990 + 1 = 28.
        addMember(dm->Database, "00001", "1990-07-15", "양");
        addMember(dm->Database, "00002", "1975-05-08", "음"); // the flag starts clear
        addMember(dm->Database, "00003", "1970-05-30",
                  "음"); // a 29-day month: day 30 is the leap 5th month's first
        // Member 00002 with the same birthday gets 2017-06-02, in the regular 5th month; after
        // 00003 has set the flag, day 8 is counted in the leap month and gives 2017-07-01.
        addMember(dm->Database, "00004", "1975-05-08", "음"); // ... and the flag carries over
        // Lunar 12-15 of 2017 falls in early 2018, so the date expected is the one of lunar 2016,
        // 2017-01-12.
        addMember(dm->Database, "00005", "1980-12-15", "음"); // would fall in next year
        addMember(dm->Database, "00006", "1980-1-5", "양");   // not a usable date: left alone
        addMember(dm->Database, "00007", "1985-03-01", "");   // unknown kind: only the age
        dm->DbGomast->refresh();

        ScriptedMessages messages;
        TFrmMain main;
        // Registered before the menu action, which does not return until the dialog closes.
        onNextModal<TFrmBirthDayCalcu>([](TFrmBirthDayCalcu &screen) {
            screen.btnRun->click();
            // Seven includes the skipped row 00006.
            QCOMPARE(screen.ProgressBar->value(), 7);
            screen.btnClose->click();
        });
        main.menuItem("menuBirthDayCalcu")->trigger();
        QCOMPARE(messages.shown, QStringList{"완료 되었습니다."});

        ReaderConnection other(dir.dataDir());
        QStringList rows;
        for (QSqlQuery q = other.exec("SELECT yBirthDay, Nai FROM Gomast ORDER BY Gono"); q.next();)
            rows << q.value(0).toString() + ' ' + q.value(1).toString();
        QCOMPARE(rows, QStringList({"2017-07-15 28", "2017-06-02 43", "2017-06-24 48", "2017-07-01 43",
                                    "2017-01-12 38", "before -1", "before 33"}));
        QCOMPARE(dm->DbGomast->text("yBirthDay"), "2017-07-15"); // the screens see the change
    }

    void emptyTableDoesNothing()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        TFrmBirthDayCalcu screen;
        screen.btnRun->click();
        QVERIFY(messages.shown.isEmpty());
        // A QProgressBar that was never given a value reports -1, so the run ended before touching
        // it.
        QCOMPARE(screen.ProgressBar->value(), -1);
    }
};

QTEST_MAIN(TestBirthdayPass)
#include "test_birthday_pass.moc"
