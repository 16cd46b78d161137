/*
 * Plays the ticket desk with real keys on the member screen and reads the results back from the
 * data directory. One test sells tickets through two nested dialogs, the other deletes a sale
 * after a question. The clock stands still during each test, and the grid on the screen must agree
 * with what is stored.
 */
#include "app/core/Clock.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/MoneyBox.h"
#include "members/ui/TFrmCustomer.h"
#include "sales/ui/TFrmDayIn.h"
#include "sales/ui/TFrmDayInPrint.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// A failed statement marks the test as failed, but the caller goes on.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}
} // namespace

// Tickets at the member screen: sold with F2 to visitors, listed and deleted there.
class TestTicketDesk : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        logOn("Kim", Level::Unrestricted);
    }
    // The fixed time is not tied to an object, so it has to be lifted explicitly after each test.
    void cleanup() { Clock::clearFixed(); }

    // With no member at all, F2 sells, and the sale is in the list at once.
    void soldWithF2()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The ticket on sale, at 5000 each. No member is added, so the sale cannot lean on one.
        exec(dm->Database,
             "INSERT INTO Program2 (ProgramCode, ProgramName, Pay) VALUES ('0001', '일반', 5000)");
        dm->DbTicket->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);

        // Both handlers must be in place before F2 is pressed, since the key click returns only
        // after the dialogs have closed.
        onNextModal<sales::TFrmDayIn>([](sales::TFrmDayIn &sale) {
            onNextModal<sales::TFrmDayInPrint>([](sales::TFrmDayInPrint &form) {
                // The form must be active for the typed Return to reach the quantity field.
                showActive(&form);
                form.DBEdit3->setText("2");
                QTest::keyClick(form.DBEdit3, Qt::Key_Return);
                form.btnOk->click();
            });
            QTest::keyClick(sale.DBGrid, Qt::Key_Return);
            QVERIFY(!sale.isVisible());
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F2);
        QCOMPARE(messages.shown, QStringList());
        // Two tickets at 5000 make 10000; the casts drop any decimals, so the text compares
        // exactly.
        QCOMPARE(ReaderConnection(dir.dataDir())
                     .scalar("SELECT CAST(su AS INTEGER) || ' ' || CAST(OutPay AS INTEGER) FROM Inout2"),
                 "2 10000");
        QCOMPARE(screen.DBGridInout2->model()->rowCount(), 1);
    }

    // The delete asks first and takes the chosen sale only; no member's figures move.
    void deletedFromTheList()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun, OutPay, MiPay) "
                           "VALUES ('00001', '가', '기간회원', 90000, 10000)");
        exec(dm->Database, "INSERT INTO Inout2 (GDate, SangPumName, Danga, su, OutPay) VALUES "
                           "('2024-03-14', '일반', 5000, 1, 5000), ('2024-03-15', '일반', 5000, 3, 15000)");
        for (DataTable *t : dm->tables())
            t->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        const ReaderConnection disk(dir.dataDir());
        // The page has to be in front before its grid can take the focus and receive the Delete
        // key.
        screen.DetailTabs->setCurrentWidget(screen.DBGridInout2);
        screen.DBGridInout2->setFocus();
        // Picks the later of the two sales, so that a delete which took the first row would be
        // noticed.
        QVERIFY(dm->DbInout2->locate("GDate", "2024-03-15"));

        // The answer is laid down before the key, because the question is asked while the key is
        // being handled. After a no, both sales must remain.
        messages.answerNo();
        QTest::keyClick(screen.DBGridInout2, Qt::Key_Delete);
        QCOMPARE(messages.shown, QStringList{"일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?"});
        QCOMPARE(disk.count("Inout2"), 2);

        messages.answerYes();
        QTest::keyClick(screen.DBGridInout2, Qt::Key_Delete);
        // The smallest date and the count together show which sale is left: the one of 14 March,
        // and nothing else.
        QCOMPARE(disk.scalar("SELECT min(GDate) || '/' || count(*) FROM Inout2"), "2024-03-14/1");
        // The deleted sale of 15000 belongs to no member, so the paid and the open amount must
        // stay at 90000 and 10000.
        QCOMPARE(disk.scalar("SELECT CAST(OutPay AS INTEGER) || ' ' || CAST(MiPay AS INTEGER) FROM Gomast"),
                 "90000 10000");
        QCOMPARE(screen.DBGridInout2->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestTicketDesk)
#include "test_ticket_desk.moc"
