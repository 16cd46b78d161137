/*
 * Follows one member and one locker through the member screen, whose second and third tabs hold
 * the men's and women's locker banks. A locker is given out through its dialog, and deleting the
 * member then frees it. After both steps the banks must be back on their first page, with the grid
 * showing the new state. The order matters: the deletion part relies on the locker taken earlier
 * in the same test.
 */
#include "app/core/Clock.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "attendance/ui/LockerBankPage.h"
#include "attendance/ui/TFrmManRaca.h"
#include "members/ui/TFrmCustomer.h"
#include "tests/support/Logon.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace app;
using namespace attendance;
using namespace members;

namespace {
// Runs on the global Dm, so the test directory must have opened its database first.
void exec(const QString &sql)
{
    QSqlQuery q(Dm->Database);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}
} // namespace

// The two locker banks as tabs of the member screen.
class TestMemberLockers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // 15 March lies inside the member's period of 2024-03-01 to 2024-05-31 used below.
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        logOn("Kim", Level::Unrestricted);
    }
    void cleanup() { Clock::clearFixed(); }

    // After the locker dialog the screen is back on the members, both banks on their first page.
    void theDialogReturnsToTheMembers()
    {
        TestAppDir dir;
        QVERIFY(dir.openDm());
        exec("INSERT INTO Gomast (Gono, Name, Sex, StartDate, EndDate) VALUES ('00001', '홍길동', '남', "
             "'2024-03-01', '2024-05-31')");
        Dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QCOMPARE(screen.PageControl->tabText(1), "남성 라카 관리 ");
        QCOMPARE(screen.PageControl->tabText(2), "여성 라카 관리");
        QCOMPARE(screen.PageControl->widget(1), screen.ManLockers);
        QCOMPARE(screen.PageControl->widget(2), screen.WomanLockers);

        screen.PageControl->setCurrentIndex(1);
        // Both banks are filled and moved to their second page, so that the later checks for page
        // 0 can tell a reset from a page that was not turned.
        screen.ManLockers->btnCreate->click();
        screen.WomanLockers->btnCreate->click();
        screen.ManLockers->btnNext->click();
        screen.WomanLockers->btnNext->click();
        onNextModal<TFrmManRaca>([](TFrmManRaca &form) {
            // Cell (0, 0) of the second page is locker 271, which means that the first page holds
            // lockers 1 to 270.
            QCOMPARE(form.edtRacaNo->text(), "271");
            form.btnLeft->click();
        });
        screen.ManLockers->openLocker(0, 0);
        QCOMPARE(screen.PageControl->currentIndex(), 0);
        QCOMPARE(screen.ManLockers->page(), 0);
        QCOMPARE(screen.WomanLockers->page(), 0);
        QCOMPARE(Dm->DbGomast->text("RacaNo"), "271");
        // The member's list of used lockers must show the new entry without a refresh by the test.
        QCOMPARE(screen.DBGridRacaUsed->model()->rowCount(), 1);
        QCOMPARE(messages.shown, QStringList());

        // Esc on a locker page goes back to the members as "닫기" does.
        screen.PageControl->setCurrentIndex(2);
        QTest::keyClick(screen.WomanLockers->Grid, Qt::Key_Escape);
        QCOMPARE(screen.PageControl->currentIndex(), 0);
        QVERIFY(screen.isVisible());

        // Deleting the holder frees the locker on the page at once.
        screen.ManLockers->btnNext->click();
        QCOMPARE(screen.ManLockers->Grid->item(0, 0)->text(), "0271 홍길동");
        showActive(&screen);
        screen.DBGridCust->setFocus();
        // The answer is queued before the deletion, which asks for confirmation and would
        // otherwise find no reply waiting.
        messages.answerYes();
        screen.btnDeleteClick();
        QCOMPARE(screen.ManLockers->page(), 0);
        screen.ManLockers->btnNext->click();
        // The locker itself remains; only the name after the blank is gone.
        QCOMPARE(screen.ManLockers->Grid->item(0, 0)->text(), "0271 ");
    }
};

QTEST_MAIN(TestMemberLockers)
#include "test_member_lockers.moc"
