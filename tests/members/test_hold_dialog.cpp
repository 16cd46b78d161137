/*
 * Drives the hold dialog from the member screen and checks how holds move the end of a
 * registration and of its member. The data is seeded by SQL and the tables read again; a handler
 * registered beforehand then works in the dialog while F6 is blocked on it. The steps of the main
 * test build on the hold left by the step before, so their order matters. The clock stands at
 * 2024-03-15, the start date the dialog offers.
 */
#include "app/core/Clock.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/TFrmCustomer.h"
#include "sales/ui/TFrmHolding.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// A failure leaves only this helper and is recorded with the SQL text, so the statement at fault
// can be told from the others.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Types a date into the box that has the focus and goes on with Enter.
void typeDate(QWidget *form, const char *date)
{
    // The text goes to whichever box has the focus, so this relies on the Enter before it having
    // moved on to the date box.
    QTest::keyClicks(form->focusWidget(), date);
    QTest::keyClick(form->focusWidget(), Qt::Key_Return);
}
} // namespace

class TestHoldDialog : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        logOn("Kim", Level::Unrestricted);
    }
    void cleanup() { Clock::clearFixed(); }

    // F6 on the registration list opens the hold dialog; a hold is typed and put with the keyboard
    // alone, one over the limit refused, a hold shortened and cancelled, and the member screen
    // shows the hold and the member's new period afterwards.
    void holdsFromTheKeyboard()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "UPDATE Setup SET HoldDays = 20");
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun, StartDate, EndDate, Status) VALUES "
                           "('00001', '홍길동', '기간회원', '2024-03-01', '2024-03-31', 'True')");
        exec(dm->Database, "INSERT INTO Registry (Gono, Name, ProgramName, StartDate, EndDate, StartTime, "
                           "EndTime) VALUES ('00001', '홍길동', '헬스', '2024-03-01', '2024-03-31', '00:00', "
                           "'24:00')");
        // The SQL went past the table objects, and the limit, the member and the registration all
        // have to be current before the screen opens.
        for (DataTable *t : dm->tables())
            t->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        screen.DetailTabs->setCurrentWidget(screen.DBGridRegistry);
        screen.DBGridRegistry->setFocus();

        // A failed QCOMPARE returns from the lambda only; the flag shows that the script ran to
        // its end.
        bool driven = false;
        onNextModal<sales::TFrmHolding>([&](sales::TFrmHolding &form) {
            QCOMPARE(form.edtProgram->text(), "헬스");
            QCOMPARE(form.edtLimit->text(), "20일 중 0일 사용");
            QCOMPARE(form.dtFrom->text(), "2024-03-15");
            QCOMPARE(form.focusWidget(), form.dtFrom);
            QTest::keyClick(form.dtFrom, Qt::Key_Return);
            // Both ends count: 15 to 24 March is 10 days, which moves the end from 03-31 to 04-10.
            typeDate(&form, "2024-03-24");
            QCOMPARE(form.lblDays->text(), "10일");
            QCOMPARE(form.focusWidget(), form.edtReason);
            form.edtReason->setText("출장");
            QTest::keyClick(form.edtReason, Qt::Key_Return);
            QCOMPARE(form.focusWidget(), form.btnOk);
            QTest::keyClick(form.btnOk, Qt::Key_Return);
            QCOMPARE(form.edtPeriod->text(), "2024-03-01 ~ 2024-04-10");
            QCOMPARE(form.edtLimit->text(), "20일 중 10일 사용");
            QCOMPARE(form.gridHolds->model()->rowCount(), 1);
            QCOMPARE(form.focusWidget(), form.dtFrom);

            // Eleven more days would pass the limit of twenty.
            form.dtFrom->setText("2024-03-25");
            QTest::keyClick(form.dtFrom, Qt::Key_Return);
            // 25 March to 4 April is 7 + 4 = 11 days, and 10 + 11 = 21 is over 20.
            typeDate(&form, "2024-04-04");
            QTest::keyClick(form.edtReason, Qt::Key_Return);
            QTest::keyClick(form.btnOk, Qt::Key_Return);
            QCOMPARE(messages.shown.value(0),
                     "홀딩 일수가 한도를 넘습니다.\r\r등록 하나에 20일까지 홀딩할 수 있고, 이미 10일을 "
                     "홀딩하여 10일이 남았습니다.");
            QCOMPARE(form.gridHolds->model()->rowCount(), 1);

            // Queued before the click, which asks for the date. Ending on 03-20 leaves 6 of the 10
            // days, so the end goes back by 4, from 04-10 to 04-06.
            messages.answerInput("2024-03-20");
            form.btnShorten->click();
            QCOMPARE(messages.shown.value(1), "새 홀딩 종료일을 입력하세요");
            QCOMPARE(form.edtPeriod->text(), "2024-03-01 ~ 2024-04-06");

            form.gridHolds->setFocus();
            // Cancelling gives back the remaining 6 days, and 04-06 returns to the original 03-31.
            messages.answerYes();
            QTest::keyClick(form.gridHolds, Qt::Key_Delete);
            QCOMPARE(messages.shown.value(2),
                     "선택한 홀딩(2024-03-15 ~ 2024-03-20)을 취소합니다.\r\r등록 종료일이 6일 앞당겨집니다. "
                     "취소할까요?");
            QCOMPARE(form.gridHolds->model()->rowCount(), 0);
            QCOMPARE(form.edtPeriod->text(), "2024-03-01 ~ 2024-03-31");

            // A two-day hold is left in place for the checks after closing: 03-31 plus 2 days is
            // 04-02.
            form.dtFrom->setText("2024-03-16");
            form.dtTo->setText("2024-03-17");
            form.btnOk->click();
            QTest::keyClick(form.btnClose, Qt::Key_Return);
            driven = true;
        });
        QTest::keyClick(screen.DBGridRegistry, Qt::Key_F6);
        QVERIFY(driven);
        // The refusal, the date prompt and the cancel question; holds that are accepted show no
        // message.
        QCOMPARE(messages.shown.size(), 3);

        // Nothing is refreshed here, so the table, the grid and the panel must have been brought
        // up to date when the dialog closed.
        QCOMPARE(dm->DbHolding->recordCount(), 1);
        QCOMPARE(screen.DBGridHolding->model()->rowCount(), 1);
        QCOMPARE(screen.DetailPanel->edtEndDate->text(), "2024-04-02");
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.column("SELECT HoldStart || ' ' || HoldEnd || ' ' || MadeBy FROM Holding"),
                 QStringList{"2024-03-16 2024-03-17 Kim"});
    }

    // A member without registrations has nothing to hold.
    void nothingToHold()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '기간회원')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        // F6 works from the member list too. Without a registration it ends in a message and opens
        // no dialog, so no handler is registered.
        QTest::keyClick(screen.DBGridCust, Qt::Key_F6);
        QCOMPARE(messages.shown, QStringList{"홀딩할 프로그램 등록이 없습니다."});
    }
};

QTEST_MAIN(TestHoldDialog)
#include "test_hold_dialog.moc"
