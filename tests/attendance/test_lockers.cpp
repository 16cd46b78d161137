/*
 * Drives the locker bank page and its rental dialogs as a desk user would, against real tables in
 * a test database. Each test builds a Club, which opens the data module and then makes the page;
 * it fills the tables, registers a handler for the next modal dialog and only then opens a locker.
 * Results are read back with fresh SQL and also from the grid and the shared Dm tables, so screen
 * and storage are both checked. The cases cover giving, renewing and taking back a locker, paging,
 * wiping a bank, and failures or other desks interfering midway. The clock is fixed for each test,
 * because dates end up in the stored history.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/MoneyBox.h"
#include "attendance/core/LockerPages.h"
#include "attendance/ui/LockerBankPage.h"
#include "attendance/ui/TFrmManRaca.h"
#include "attendance/ui/TFrmWomanRaca.h"
#include "tests/support/ConcurrentDesk.h"
#include "tests/support/Refusal.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

using namespace app;
using namespace attendance;

namespace {

// History rows take their date, month and time from this moment: 2024-03-15, 2024-03 and 09:30.
const QDateTime Now(QDate(2024, 3, 15), QTime(9, 30));
using Bank = LockerBankPage::Bank;

// A club with its tables, a few members and a bank's page, as the member screen holds it.
class Club
{
public:
    explicit Club(Bank bank = Bank::Men)
    {
        // Nothing below can work without the data module, so a failed open ends the whole run and
        // not just one test.
        if (!m_dir.openDm())
            qFatal("no data module");
        // Made in the constructor body, after the data module has opened, and not in an
        // initializer.
        page = std::make_unique<LockerBankPage>(bank);
    }

    // Values bind to the question marks in order. A failure is logged with its SQL and returned as
    // false, so callers wrap the call in QVERIFY.
    bool exec(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(Dm->Database);
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        if (q.exec())
            return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(Dm->Database);
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        // A failed query and an empty result both give an invalid QVariant, whose isNull() is true
        // just as for a NULL column. A test that must tell a missing row from a NULL has to do so
        // in its SQL.
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }
    // A member with the membership period 2024-03-01 … 2024-05-31, shown on the member screen.
    void addMember(const QString &gono, const QString &name, const QString &sex, const QVariant &racaNo = {})
    {
        // QVERIFY leaves only this helper on failure; the test is marked as failed but its caller
        // carries on.
        QVERIFY(exec("INSERT INTO Gomast (Gono, Name, Sex, RacaNo, StartDate, EndDate) VALUES (?, ?, ?, ?, "
                     "'2024-03-01', '2024-05-31')",
                     {gono, name, sex, racaNo}));
        // The row was inserted past DbGomast, so the table has to be reread before locate() can
        // find it. The member found becomes the current one, so the member added last is the one
        // who is offered a locker.
        QVERIFY(Dm->DbGomast->refresh());
        QVERIFY(Dm->DbGomast->locate("Gono", gono));
    }
    // Both banks made as "라카 생성" makes them, and the page shown again.
    void createBanks()
    {
        // The recursion starts at 1 and adds one while x is below 1620, so the last number made is
        // 1620. Both tables are filled even for a men's page, which lets a test prove that the
        // other bank stays untouched.
        for (const char *table : {"Raca", "Raca1"})
            QVERIFY(
                exec(QString("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1620) "
                             "INSERT INTO %1 (RacaNo, Pay, prePay, Status) SELECT x, 0, 0, 0 FROM n")
                         .arg(table)));
        page->activate();
    }
    // Writes the locker row alone. The member's own RacaNo and the sales history stay as they
    // were, so a test that needs both sides to agree also passes the number to addMember.
    void rentOut(const QString &table, int number, const QString &gono, const QString &name, double deposit)
    {
        QVERIFY(exec(QString("UPDATE %1 SET Status = 1, Gono = ?, Name = ?, sDate = '2024-03-01', eDate = "
                             "'2024-03-31', Pay = 30000, prePay = ? WHERE RacaNo = ?")
                         .arg(table),
                     {gono, name, deposit, number}));
        // The page has not seen the direct update; activating it again brings the new state into
        // the grid.
        page->activate();
    }
    // Rows and columns count from 0, ten lockers to a row, so cell(1, 1) is locker 12.
    QString cell(int row, int column) const { return page->Grid->item(row, column)->text(); }
    // The locker's stored row, fields joined by "|".
    QString locker(const QString &table, int number) const
    {
        // Joining with || gives NULL as soon as one part is NULL, hence the coalesce around the
        // columns a free locker leaves empty. The casts drop decimals from the money. A free
        // locker reads "0|||||0|0".
        return scalar(QString(
                          "SELECT Status || '|' || coalesce(Gono, '') || '|' || coalesce(Name, '') || '|' || "
                          "coalesce(sDate, '') || '|' || coalesce(eDate, '') || '|' || CAST(Pay AS INTEGER) "
                          "|| '|' || "
                          "CAST(prePay AS INTEGER) "
                          "FROM %1 WHERE RacaNo = ?")
                          .arg(table),
                      {number})
            .toString();
    }
    // One line for each history row, oldest first by No; an empty history gives an empty string.
    // NULL fields come out empty between their bars.
    QString history() const
    {
        QStringList rows;
        QSqlQuery q("SELECT Gubun, GDate, GMonth, Gtime, RacaNo, Gono, Name, sDate, eDate, Pay, prePay FROM "
                    "RacaUsed ORDER BY No",
                    Dm->Database);
        while (q.next()) {
            QStringList fields;
            // Must equal the number of columns selected above, or fields go missing from the
            // comparison.
            for (int i = 0; i < 11; ++i)
                fields << q.value(i).toString();
            rows << fields.join('|');
        }
        return rows.join('\n');
    }

    std::unique_ptr<LockerBankPage> page;

private:
    TestAppDir m_dir;
};

// Sets raw text, so a test can enter an impossible date or an amount with commas just as a user
// might type it.
void fillRental(LockerDialog &form, const QString &start, const QString &end, const QString &pay,
                const QString &deposit)
{
    form.dtStart->setText(start);
    form.dtEnd->setText(end);
    form.edtPay->setText(pay);
    form.edtPrePay->setText(deposit);
}

} // namespace

class TestLockers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each test function and again for each data row, so a
    // fixed time does not carry over into the next one.
    void init() { Clock::setFixed(Now); }
    void cleanup() { Clock::clearFixed(); }

    void pageArithmetic()
    {
        // A page holds 27 rows of 10, or 270 lockers, and numbers start at 1. Page 0, row 1,
        // column 1 gives 10 + 1 + 1 = 12; page 2 starts at 2 * 270 + 1 = 541; six pages end at
        // 1620.
        QCOMPARE(lockerAt(0, 0, 0), 1);
        QCOMPARE(lockerAt(0, 1, 1), 12);
        QCOMPARE(lockerAt(2, 0, 0), 541);
        QCOMPARE(lockerAt(LastPage, PageRows - 1, PageColumns - 1), 1620);
        QCOMPARE(LastPage, 5);
        // The number is padded to four digits, and the space after it stays even when nobody holds
        // the locker.
        QCOMPARE(lockerCellText(12, {}), "0012 ");
        QCOMPARE(lockerCellText(1620, "홍길동"), "1620 홍길동");
    }

    // From no lockers to a full bank, and paging through it with the buttons and keys.
    void createAndPage()
    {
        Club club;
        ScriptedMessages messages;
        club.page->activate();
        QVERIFY(club.page->btnCreate->isEnabled());
        // An empty bank offers creation only; wiping and paging have nothing to work on yet.
        for (QPushButton *button :
             {club.page->btnInitialize, club.page->btnFirst, club.page->btnPrior, club.page->btnNext})
            QVERIFY(!button->isEnabled());
        QCOMPARE(club.cell(0, 0), QString());
        // With no lockers the page answers with a message and opens no dialog, which is why no
        // modal handler is registered here.
        club.page->openLocker(0, 0);
        QCOMPARE(messages.shown, QStringList{"남성 라카가 생성되지 않았습니다.\r\r남성 라카를 생성하세요"});

        club.page->btnCreate->click();
        // 1620 distinct numbers between 1 and 1620 means each number is present, and a Status sum
        // of 0 means none is taken.
        QCOMPARE(
            club.scalar("SELECT count(DISTINCT RacaNo) || '|' || min(RacaNo) || '|' || max(RacaNo) || '|' || "
                        "sum(Status) FROM Raca")
                .toString(),
            "1620|1|1620|0");
        QVERIFY(!club.page->btnCreate->isEnabled());
        QVERIFY(club.page->btnNext->isEnabled());
        QCOMPARE(club.cell(0, 0), "0001 ");
        QCOMPARE(club.cell(26, 9), "0270 ");

        club.page->btnNext->click();
        club.page->btnNext->click();
        QCOMPARE(club.page->page(), 2);
        QCOMPARE(club.cell(0, 0), "0541 ");
        // Starting from page 2, four presses go to 3, 4, 5 and then stay at 5.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(club.page->Grid, Qt::Key_PageDown);
        QCOMPARE(club.page->page(), 5); // stays on the last page
        QCOMPARE(club.cell(26, 9), "1620 ");
        QTest::keyClick(club.page->Grid, Qt::Key_PageUp);
        QCOMPARE(club.page->page(), 4);
        club.page->btnFirst->click();
        QCOMPARE(club.page->page(), 0);
        // Going back from the first page is ignored without a message; the count below still holds
        // only the one from the empty bank.
        club.page->btnPrior->click();
        QCOMPARE(club.page->page(), 0);
        QCOMPARE(messages.shown.size(), 1);
    }

    void nextPageTopsUpTheBank()
    {
        Club club;
        club.createBanks();
        // Leaves lockers 1 to 1000, an incomplete bank whose missing 620 numbers the next-page
        // button has to add.
        QVERIFY(club.exec("DELETE FROM Raca WHERE RacaNo > 1000"));
        club.page->activate();
        club.page->btnNext->click();
        // Equal distinct and total counts show that the missing numbers were added without
        // doubling those already there. The coalesce also accepts a new row with no Status as
        // free.
        QCOMPARE(
            club.scalar("SELECT count(DISTINCT RacaNo) || '|' || count(*) || '|' || max(RacaNo) FROM Raca "
                        "WHERE coalesce(Status, 0) = 0")
                .toString(),
            "1620|1620|1620");
        // Filling the gap does not use up the click; the page still moves on.
        QCOMPARE(club.page->page(), 1);
    }

    void assignAndRelease_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("refund");
        // The refund text starts with a line break because it is appended to the sale, and
        // history() joins rows that way. Giving back the deposit is booked as pay 0 and prePay
        // -10000.
        QTest::newRow("with deposit")
            << "10,000"
            << "\n환불|2024-03-15|2024-03|09:30|12|00001|홍길동|2024-03-01|2024-06-30|0|-10000";
        // With no deposit there is nothing to pay back, so taking the locker back adds no history
        // row.
        QTest::newRow("without deposit") << "0" << QString();
    }
    void assignAndRelease()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, refund);
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        ScriptedMessages messages;
        QSignalSpy closed(club.page.get(), &LockerBankPage::dialogClosed);

        // The handler must be registered before openLocker, which returns only after the dialog is
        // done. Checks that need the open dialog belong inside the handler.
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            QCOMPARE(form.windowTitle(), "라카");
            // The two buttons change their meaning with the locker: give and cancel when it is
            // free, take back and change when it is rented. Tests press btnLeft and btnRight, so
            // they depend on which state the locker was opened in.
            QCOMPARE(form.btnLeft->text(), "부여");
            QCOMPARE(form.btnRight->text(), "취소");
            QCOMPARE(form.edtRacaNo->text() + form.edtGono->text() + form.edtName->text(), "1200001홍길동");
            // For a free locker the dialog proposes the member's own membership period.
            QCOMPARE(form.dtStart->text() + ' ' + form.dtEnd->text(), "2024-03-01 2024-05-31");
            fillRental(form, "2024-03-01", "2024-06-30", "30000", deposit);
            form.btnLeft->click();
            QVERIFY(!form.isVisible());
        });
        club.page->openLocker(1, 1);
        QCOMPARE(closed.size(), 1);
        const double depositValue = QString(deposit).remove(',').toDouble();
        QCOMPARE(club.locker("Raca", 12),
                 QString("1|00001|홍길동|2024-03-01|2024-06-30|30000|%1").arg(depositValue));
        // Giving a locker writes three places: the locker row, the member's RacaNo and a sale in
        // the history. Each is checked separately.
        QCOMPARE(club.scalar("SELECT RacaNo FROM Gomast").toString(), "12");
        const QString sale =
            QString("판매|2024-03-15|2024-03|09:30|12|00001|홍길동|2024-03-01|2024-06-30|30000|%1")
                .arg(depositValue);
        QCOMPARE(club.history(), sale);
        // The member screen shows it at once.
        QCOMPARE(Dm->DbGomast->text("RacaNo"), "12");
        // Shows that the shared history table was reloaded as well; history() reads past it with
        // its own query.
        QCOMPARE(Dm->DbRacaUsed->recordCount(), 1);
        club.page->activate();
        QCOMPARE(club.cell(1, 1), "0012 홍길동");

        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            QCOMPARE(form.btnLeft->text(), "회수");
            QCOMPARE(form.btnRight->text(), "변경");
            // For a rented locker the dates come from the rental, not from the membership that
            // ends on 2024-05-31.
            QCOMPARE(form.dtStart->text() + ' ' + form.dtEnd->text(), "2024-03-01 2024-06-30");
            QCOMPARE(form.edtPrePay->number(), QString::number(depositValue));
            form.btnLeft->click();
            QVERIFY(!form.isVisible());
        });
        club.page->openLocker(1, 1);
        // Taking back empties the whole rental, money included, and sets the member's number to
        // NULL. The sale stays in the history and the refund follows it.
        QCOMPARE(club.locker("Raca", 12), "0|||||0|0");
        QVERIFY(club.scalar("SELECT RacaNo FROM Gomast").isNull());
        QCOMPARE(club.history(), sale + refund);
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(Dm->DbGomast->text("RacaNo"), QString());
    }

    // "변경" renews the rental with no history; a date that is no date is refused and loses nothing.
    void changeRenewsTheRental()
    {
        Club club;
        club.createBanks();
        // Member and locker are made to point at each other, as a real assignment would leave
        // them.
        club.addMember("00001", "홍길동", "남", "12");
        club.rentOut("Raca", 12, "00001", "홍길동", 10000);
        ScriptedMessages messages;

        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            // April has 30 days, so the end date is refused while the other three values are good.
            fillRental(form, "2024-04-01", "2024-04-31", "35,000", "20000");
            form.btnRight->click();
            QCOMPARE(messages.shown, QStringList{"대여만료를 정확히 입력하세요"});
            QVERIFY(form.isVisible());
            // The wrong text is left in place for correction and the dialog stays open, so the
            // second click needs only a new end date.
            QCOMPARE(form.dtEnd->text(), "2024-04-31");
            form.dtEnd->setText("2024-04-30");
            form.btnRight->click();
            QVERIFY(!form.isVisible());
        });
        club.page->openLocker(1, 1);
        QCOMPARE(club.locker("Raca", 12), "1|00001|홍길동|2024-04-01|2024-04-30|35000|20000");
        QCOMPARE(club.history(), QString());
        QCOMPARE(club.scalar("SELECT RacaNo FROM Gomast").toString(), "12");
    }

    void cancelWritesNothing()
    {
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        // On a free locker btnRight is cancel, pressed here after the form has been filled.
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            fillRental(form, "2024-03-01", "2024-06-30", "30000", "10000");
            form.btnRight->click();
        });
        club.page->openLocker(1, 1);
        QCOMPARE(club.locker("Raca", 12), "0|||||0|0");
        QVERIFY(club.scalar("SELECT RacaNo FROM Gomast").isNull());
        QCOMPARE(club.history(), QString());
        // Opening the dialog puts the locker's record into editing. Back in Browse, no
        // half-finished edit is left for a later save to pick up.
        QCOMPARE(Dm->DbRaca->state(), DataTable::State::Browse);
    }

    void whoMayTakeALocker_data()
    {
        QTest::addColumn<Bank>("bank");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QVariant>("racaNo");
        QTest::addColumn<bool>("holdsLocker7");
        QTest::addColumn<QString>("refusal"); // empty: the dialog opens and the locker is given
        QTest::newRow("a woman, men's bank") << Bank::Men << "여" << QVariant() << false
                                             << "남성 회원이 아닙니다.\r\r회원의 성별을 확인 하세요";
        QTest::newRow("a man, women's bank") << Bank::Women << "남" << QVariant() << false
                                             << "여성 회원이 아닙니다.\r\r회원의 성별을 확인 하세요";
        // A member with no sex recorded is turned away like one of the other sex.
        QTest::newRow("no sex") << Bank::Women << "" << QVariant() << false
                                << "여성 회원이 아닙니다.\r\r회원의 성별을 확인 하세요";
        // Refused because locker 7 really is rented to this member; the number on the member's row
        // alone would not be enough.
        QTest::newRow("already holding")
            << Bank::Men << "남" << QVariant("7") << true << "이미 다른 라카를 사용중인 회원입니다.";
        // The member's row names locker 7 but no locker row agrees, so the number is treated as
        // out of date and replaced by 12.
        QTest::newRow("stale locker number") << Bank::Men << "남" << QVariant("7") << false << QString();
        QTest::newRow("a woman, women's bank") << Bank::Women << "여" << QVariant() << false << QString();
    }
    void whoMayTakeALocker()
    {
        QFETCH(Bank, bank);
        QFETCH(QString, sex);
        QFETCH(QVariant, racaNo);
        QFETCH(bool, holdsLocker7);
        QFETCH(QString, refusal);
        Club club(bank);
        club.createBanks();
        const QString table = bank == Bank::Men ? "Raca" : "Raca1";
        club.addMember("00001", "김회원", sex, racaNo);
        if (holdsLocker7)
            club.rentOut(table, 7, "00001", "김회원", 0);
        ScriptedMessages messages;
        bool opened = false;
        // Takes the common base class, so the same steps serve the dialogs of both banks.
        const auto assign = [&](LockerDialog &form) {
            opened = true;
            QCOMPARE(form.windowTitle(), bank == Bank::Men ? "라카" : "여성라카");
            form.btnLeft->click();
        };
        // A handler is registered only when a dialog is expected, and for the class belonging to
        // the bank. On a refusal, opened has to stay false.
        if (refusal.isEmpty() && bank == Bank::Men)
            onNextModal<TFrmManRaca>(assign);
        else if (refusal.isEmpty())
            onNextModal<TFrmWomanRaca>(assign);
        club.page->openLocker(1, 1);
        QCOMPARE(opened, refusal.isEmpty());
        QCOMPARE(messages.shown, refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // The first character of the joined row is Status: 1 for taken, 0 for free.
        QCOMPARE(club.locker(table, 12).left(1), refusal.isEmpty() ? "1" : "0");
        // A refusal leaves the member's earlier number alone: "7" stays "7", and a NULL compares
        // as an empty string.
        QCOMPARE(club.scalar("SELECT RacaNo FROM Gomast").toString(),
                 refusal.isEmpty() ? "12" : racaNo.toString());
    }

    void releaseOfAHolderWhoIsGone_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void releaseOfAHolderWhoIsGone()
    {
        QFETCH(bool, answer);
        Club club;
        club.createBanks();
        // No member 00099 is ever added, so the locker has a holder who cannot be found.
        club.rentOut("Raca", 12, "00099", "퇴회원", 10000);
        const QString before = club.locker("Raca", 12);
        ScriptedMessages messages;
        // The answer has to be set before the dialog opens, because the question comes up while
        // btnLeft is being handled.
        answer ? messages.answerYes() : messages.answerNo();
        onNextModal<TFrmManRaca>([](TFrmManRaca &form) {
            form.btnLeft->click();
            QVERIFY(!form.isVisible());
        });
        club.page->openLocker(1, 1);
        QCOMPARE(messages.shown, QStringList{"고객을 찾을 수 없습니다.\r\n라카를 회수할까요?"});
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Warning});
        QCOMPARE(club.locker("Raca", 12), answer ? "0|||||0|0" : before);
        // Even after yes the deposit of 10000 produces no refund row; the locker is simply freed.
        QCOMPARE(club.history(), QString());
        // Holds for both answers: after no, the edit that was begun has to be dropped too.
        QCOMPARE(Dm->DbRaca->state(), DataTable::State::Browse);
    }

    void initialize_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void initialize()
    {
        QFETCH(bool, answer);
        Club club;
        club.createBanks();
        // Both members hold a number 12, but in different banks. Wiping the men's bank may clear
        // only the man's, so the number alone cannot decide whose row is touched.
        club.addMember("00001", "홍길동", "남", "12");
        club.addMember("00002", "김영희", "여", "12");
        club.rentOut("Raca", 12, "00001", "홍길동", 0);
        QVERIFY(club.exec("INSERT INTO RacaUsed (Gubun, Gono) VALUES ('판매', '00001')"));
        // Moves off the first page, so that the return to page 0 checked below means something. It
        // happens whichever answer is given.
        club.page->btnNext->click();
        ScriptedMessages messages;
        answer ? messages.answerYes() : messages.answerNo();
        club.page->btnInitialize->click();
        QCOMPARE(messages.shown, QStringList{"남성 라카의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"});
        QCOMPARE(club.page->page(), 0);
        QCOMPARE(club.scalar("SELECT count(*) FROM Raca").toInt(), answer ? 0 : 1620);
        // The '-' stands for a cleared number. Without it, a NULL and a missing member row would
        // both read as an empty string.
        QCOMPARE(club.scalar("SELECT coalesce(RacaNo, '-') FROM Gomast WHERE Gono = '00001'").toString(),
                 answer ? "-" : "12");
        QCOMPARE(club.scalar("SELECT RacaNo FROM Gomast WHERE Gono = '00002'").toString(), "12");
        QCOMPARE(club.scalar("SELECT count(*) FROM Raca1").toInt(), 1620);
        // Sales history outlives the lockers it refers to.
        QCOMPARE(club.scalar("SELECT count(*) FROM RacaUsed").toInt(), 1);
        QCOMPARE(club.page->btnCreate->isEnabled(), answer);
        QCOMPARE(club.page->btnNext->isEnabled(), !answer);
        QCOMPARE(club.cell(1, 1), answer ? QString() : "0012 홍길동");
    }

    // A failure in the middle of an assignment writes nothing and keeps the dialog as typed.
    void aFailedAssignmentWritesNothing()
    {
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        // Makes the update of the member's RacaNo fail, so the assignment breaks partway through
        // its three writes and has to undo the rest.
        QVERIFY(refuseWrites(Dm->Database, "refuse", "UPDATE OF RacaNo", "Gomast", "refused"));
        ScriptedMessages messages;
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            fillRental(form, "2024-03-01", "2024-06-30", "30000", "10000");
            form.btnLeft->click();
            QCOMPARE(messages.shown.size(), 1);
            QVERIFY(messages.shown[0].contains("refused"));
            QVERIFY(form.isVisible());
            QCOMPARE(form.edtPrePay->number(), "10000");
            // The record is still being edited and already carries the member, so nothing has to
            // be typed again. The stored row checked after the dialog is unchanged all the same.
            QCOMPARE(Dm->DbRaca->state(), DataTable::State::Edit);
            QCOMPARE(Dm->DbRaca->text("Gono"), "00001");
        });
        club.page->openLocker(1, 1);
        QCOMPARE(club.locker("Raca", 12), "0|||||0|0");
        QCOMPARE(club.history(), QString());
    }

    // Another desk acted on the locker while the dialog was open: nothing is written twice.
    void anotherDeskGotThereFirst()
    {
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        // Added last, so 이철수 is the current member and the one this desk tries to give locker 12
        // to.
        club.addMember("00002", "이철수", "남");
        ScriptedMessages messages;
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            // Runs while the dialog is open, so the dialog still believes the locker is free. The
            // save has to check the stored row again and not rely on what it read when opening.
            QVERIFY(
                club.exec("UPDATE Raca SET Status = 1, Gono = '00001', Name = '홍길동' WHERE RacaNo = 12"));
            form.btnLeft->click();
            QCOMPARE(messages.shown, QStringList{"다른 자리에서 이미 부여한 라카입니다."});
        });
        club.page->openLocker(1, 1);
        QVERIFY(club.scalar("SELECT RacaNo FROM Gomast WHERE Gono = '00002'").isNull());
        QCOMPARE(club.history(), QString());

        // Sets up the reverse case: a rented locker with a deposit, whose return would normally
        // book a refund.
        club.rentOut("Raca", 12, "00001", "홍길동", 10000);
        // Drops the message from the first half, so the next comparison sees only the new one.
        messages.shown.clear();
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            QVERIFY(club.exec("UPDATE Raca SET Status = 0, Gono = NULL, Name = NULL WHERE RacaNo = 12"));
            form.btnLeft->click();
            QCOMPARE(messages.shown,
                     QStringList{"다른 자리에서 이미 회수하거나 바꾼 라카입니다. 라카를 다시 여세요."});
        });
        club.page->openLocker(1, 1);
        QCOMPARE(club.history(), QString()); // no second refund
    }

    // Two desks give the same locker at the same moment: this one waits for the other, then is told, and
    // nothing of its own is written.
    void twoDesksAssignOneLockerAtOnce()
    {
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        club.addMember("00002", "이철수", "남");
        ScriptedMessages messages;
        // The other desk performs a full assignment of its own: locker, member and sale. It leaves
        // the dates out, which is why they are empty in the expected rows below.
        ConcurrentDesk other(
            {"UPDATE Raca SET Status = 1, Gono = '00001', Name = '홍길동' WHERE RacaNo = 12",
             "UPDATE Gomast SET RacaNo = '12' WHERE Gono = '00001'",
             "INSERT INTO RacaUsed (Gubun, RacaNo, Gono, Name, Pay, prePay) VALUES ('판매', 12, "
             "'00001', '홍길동', 30000, 0)"});
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            // Started from inside the handler, after this dialog has read the locker as free, so
            // that both assignments overlap.
            QVERIFY(other.start());
            form.btnLeft->click();
            QVERIFY(other.finish());
            QCOMPARE(messages.shown, QStringList{"다른 자리에서 이미 부여한 라카입니다."});
        });
        club.page->openLocker(1, 1);
        // What remains is entirely the other desk's work: its holder on the locker, one sale in
        // the history and no number for the second member.
        QCOMPARE(club.locker("Raca", 12), "1|00001|홍길동|||0|0");
        QVERIFY(club.scalar("SELECT RacaNo FROM Gomast WHERE Gono = '00002'").isNull());
        QCOMPARE(club.history(), "판매||||12|00001|홍길동|||30000|0");
    }

    // From the first locker arrows move between lockers, Enter opens the one chosen as a double click
    // does, Esc asks to go back.
    void keyboardAndMouse()
    {
        Club club;
        club.createBanks();
        club.addMember("00001", "홍길동", "남");
        // Key events and focus need a window that is shown and active.
        showActive(club.page.get());
        QTableWidget *grid = club.page->Grid;
        grid->setFocus();
        // Right and then down from the first cell leads to row 1, column 1, which is locker 12.
        QTest::keyClick(grid, Qt::Key_Right);
        QTest::keyClick(grid, Qt::Key_Down);
        int opened = 0;
        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            ++opened;
            QCOMPARE(form.edtRacaNo->text(), "12");
        });
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(opened, 1);

        onNextModal<TFrmManRaca>([&](TFrmManRaca &form) {
            ++opened;
            // Row 2, column 2 on the first page is 2 * 10 + 2 + 1 = 23.
            QCOMPARE(form.edtRacaNo->text(), "23");
        });
        // The rectangle is given in viewport coordinates, so the clicks go to the viewport and not
        // to the table itself.
        const QRect rect = grid->visualItemRect(grid->item(2, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(opened, 2);

        // The page only asks to be closed and leaves the closing to its owner. Esc and the close
        // button send the same signal, hence 1 and then 2.
        QSignalSpy back(club.page.get(), &LockerBankPage::closeRequested);
        QTest::keyClick(grid, Qt::Key_Escape);
        QCOMPARE(back.size(), 1);
        club.page->btnClose->click();
        QCOMPARE(back.size(), 2);
        QTest::keyClick(grid, Qt::Key_Tab); // to the buttons, not the next cell
        QVERIFY(!grid->hasFocus());
    }

    void takenAndOverdueLockersAreColoured()
    {
        Club club;
        club.createBanks();
        club.rentOut("Raca", 12, "00001", "홍길동", 0); // ended 2024-03-31
        club.rentOut("Raca", 13, "00002", "이철수", 0);
        // Moves the end to the day before the fixed date, while locker 12 runs until 2024-03-31
        // and is not overdue.
        QVERIFY(club.exec("UPDATE Raca SET eDate = '2024-03-14' WHERE RacaNo = 13"));
        club.page->activate();
        // Row 1 holds locker 11 (free), 12 (taken) and 13 (overdue) in columns 0 to 2. Comparing
        // all three pairs proves three different backgrounds without fixing the actual colours.
        const auto colour = [&](int column) { return club.page->Grid->item(1, column)->background(); };
        QCOMPARE(club.cell(1, 2), "0013 이철수");
        QVERIFY(colour(1) != colour(0));
        QVERIFY(colour(2) != colour(1));
        QVERIFY(colour(2) != colour(0));
    }
};

// Real widgets are shown and driven, so the full application object is needed here.
QTEST_MAIN(TestLockers)
#include "test_lockers.moc"
