/*
 * Drives the kiosk window as a visitor would, by keypad clicks and key strokes, and reads the
 * result back from its labels and from the database behind DeskFixture. The main check runs one
 * member through the desk's check-in and a twin through the kiosk, then compares what both left in
 * Visit and Gomast. Other tests cover refusals, the choice among members who share four digits,
 * the password needed to leave, and typing over an answer. The tests read Pages by index: 0 is the
 * entry, 1 the list to pick from, 2 the answer. The fixture must be open and filled before the
 * kiosk is used.
 */
#include "DeskFixture.h"

#include "app/core/Clock.h"
#include "app/core/DataTable.h"
#include "app/core/Operators.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "attendance/ui/MemberVisit.h"
#include "attendance/ui/VisitWindow.h"
#include "members/ui/TFrmKiosk.h"
#include "members/ui/TFrmKioskExit.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace members;

namespace {

// The Week value lists all seven weekdays, so a registration made from this row covers the fixed
// day whichever weekday that is.
const QVariantMap AllWeek{{"StartDate", "2024-03-01"}, {"EndDate", "2024-03-31"}, {"Week", "월화수목금토일"}};

// The desk's check-in windows close by the clock, which the tests hold still.
void closeVisitWindowOnceOpen()
{
    // The check-in call blocks in its window's own event loop, so this timer has to be started
    // beforehand and fires from inside that loop. The window may take a moment to appear, hence
    // the repeated look each 10 ms; once it is found, the timer schedules its own deletion and the
    // window is accepted.
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto *window = qobject_cast<attendance::VisitWindow *>(QApplication::activeModalWidget())) {
            poll->deleteLater();
            window->accept();
        }
    });
    poll->start(10);
}

// Touches the keypad: digits, then "확인".
void touch(TFrmKiosk &kiosk, const QString &digits)
{
    // Digits 1 to 9 sit at indexes 0 to 8, 0 sits at 10 and the confirming key at 11. So "5678"
    // clicks 4, 5, 6 and 7, then 11.
    for (const QChar digit : digits)
        kiosk.keypad[digit == '0' ? 10 : digit.digitValue() - 1]->click();
    kiosk.keypad[11]->click();
}

// Takes the text of each label in kiosk.lines in order, blank ones included. Comparing the list
// with the expected one therefore checks the number of lines as well as their words.
QStringList shownLines(const TFrmKiosk &kiosk)
{
    QStringList texts;
    for (const QLabel *line : kiosk.lines)
        texts << line->text();
    return texts;
}

// What a check-in leaves: the visit rows and the member's counters, without whose they are.
QStringList visitTrace(const DeskFixture &desk, const QString &gono)
{
    // Visit rows come first, in the order of No, then one line of counters from Gomast. In SQL,
    // joining NULL with || makes the whole result NULL, so LastDate, which a member may lack, goes
    // through coalesce. The casts drop any decimal part, which keeps the compared text the same
    // whatever number type the column returns.
    return desk.column(QString("SELECT CAST(Incount AS INTEGER) || '|' || InDate || '|' || InMonth || '|' || "
                               "InTime || '|' || InWeek FROM Visit WHERE Gono = '%1' ORDER BY No")
                           .arg(gono)) +
           desk.column(
               QString("SELECT CAST(Incount AS INTEGER) || '|' || CAST(Jancount AS INTEGER) || '|' || "
                       "coalesce(LastDate, '') FROM Gomast WHERE Gono = '%1'")
                   .arg(gono));
}

// The password is stored as its hash, while the leaving test types it in plain text. Returns
// whether the row was inserted, so callers wrap it in QVERIFY.
bool addOperator(DeskFixture &desk, const QString &name, const QString &password)
{
    return desk.insert("UserList",
                       {{"dName", name}, {"Passwd", hashPassword(password)}, {"Level", Level::Unrestricted}});
}

} // namespace

class TestKiosk : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs init and cleanup around each test function and each data row, so no row
    // inherits a clock from the one before.
    void init() { Clock::setFixed(DeskFixture::Now); }
    void cleanup() { Clock::clearFixed(); }

    // Two members alike but for their numbers: one checks in at the desk, the
    // other at the kiosk, by the last four digits or by a card.
    void sameVisitAsTheDesk_data()
    {
        QTest::addColumn<QVariantMap>("member");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("remaining");
        const QVariantMap period{
            {"Gubun", "기간회원"}, {"StartDate", "2024-03-01"}, {"EndDate", "2024-03-31"}, {"RacaNo", "12"},
            {"Incount", 4},        {"LastDate", "2024-03-10"}};
        // One check-in takes one use from a coupon: Jancount 3 becomes 2, the number expected in
        // "남은 횟수 2회".
        const QVariantMap coupon{{"Gubun", "쿠폰회원"}, {"Jancount", 3}, {"Incount", 2}, {"RacaNo", "12"}};
        // The period ends on 2024-03-31, and 16 days left puts the fixed day at 31 - 16 = 15
        // March; the end day is counted, the current one is not.
        QTest::newRow("period, last four") << period << "5678"
                                           << "남은 기간 16일";
        QTest::newRow("coupon, last four") << coupon << "5678"
                                           << "남은 횟수 2회";
        // "00002" is the second member's own number. Its five characters also make the test send
        // it as key strokes instead of keypad clicks.
        QTest::newRow("period, card") << period << "00002"
                                      << "남은 기간 16일";
    }
    void sameVisitAsTheDesk()
    {
        QFETCH(QVariantMap, member);
        QFETCH(QString, typed);
        QFETCH(QString, remaining);
        DeskFixture desk;
        QVERIFY(desk.open());
        // Both members get the same row and registration. Their phones end in 1234 and 5678, so
        // the four digits "5678" can match 00002 alone.
        for (const QString gono : {"00001", "00002"}) {
            QVariantMap row = member;
            row.insert("HandPhone", gono == "00001" ? "010-1111-1234" : "010-2222-5678");
            QVERIFY(desk.addMember(gono, row));
            QVariantMap registration = AllWeek;
            registration.insert("Gono", gono);
            QVERIFY(desk.insert("Registry", registration));
        }
        // The desk check-in works on the current record of DbGomast, so the cursor must stand on
        // 00001 before the call. The closer is armed first because visitCurrentMember does not
        // return while its window is open.
        QVERIFY(desk.dm->DbGomast->locate("Gono", "00001"));
        closeVisitWindowOnceOpen();
        attendance::visitCurrentMember(nullptr);

        TFrmKiosk kiosk;
        showActive(&kiosk);
        if (typed.size() == 4) {
            touch(kiosk, typed);
        } else {
            // A card arrives as typed characters followed by Return, sent to the kiosk window
            // itself and not to an input field.
            QTest::keyClicks(&kiosk, typed);
            QTest::keyClick(&kiosk, Qt::Key_Return);
        }

        // Equal traces would also result if neither side had written a visit; the count of 2 below
        // rules that out.
        QCOMPARE(visitTrace(desk, "00002"), visitTrace(desk, "00001"));
        QCOMPARE(desk.count("Visit"), 2);
        QCOMPARE(kiosk.Pages->currentIndex(), 2);
        // The member row carries no Name, so the expected name is the one the fixture fills in: 회원
        // followed by the number.
        QCOMPARE(kiosk.lblName->text(), "회원00002 회원님");
        QCOMPARE(kiosk.lblRemaining->text(), remaining);
        QCOMPARE(kiosk.lblLocker->text(), "라카번호 12");
        QVERIFY(kiosk.BackTimer->isActive());
        QCOMPARE(kiosk.BackTimer->interval(), TFrmKiosk::ResultMilliseconds);
    }

    // The desk's refusal lines, or the kiosk's own; nothing is written and no other window opens.
    void refusals_data()
    {
        QTest::addColumn<QVariantMap>("member");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        // The period ends on 14 March, one day before the fixed day, which is the nearest date
        // that must be refused.
        const QVariantMap period{
            {"Gubun", "기간회원"}, {"StartDate", "2024-02-01"}, {"EndDate", "2024-03-14"}};
        QTest::newRow("period over") << period << "5678"
                                     << QStringList{"회원00001 회원님", "이용할 수 없는 기간입니다."};
        QTest::newRow("no uses left")
            << QVariantMap{{"Gubun", "쿠폰회원"}, {"Jancount", 0}} << "5678"
            << QStringList{"회원00001 회원님", "이용 하실 수 없습니다.", "잔여횟수는 0 회입니다."};
        QTest::newRow("general member") << QVariantMap{{"Gubun", "일반회원"}} << "5678"
                                        << QStringList{"회원00001 회원님", "안내 데스크에서 접수해 주세요."};
        // "2024-02-0" cannot be read as a date, and this answer differs from the one for a period
        // that has run out.
        QTest::newRow("dates no dates")
            << QVariantMap{{"Gubun", "기간회원"}, {"StartDate", "2024-02-0"}} << "5678"
            << QStringList{"회원00001 회원님", "등록된 프로그램이 없거나.",
                           "회원의 시작일에 문제가 있습니다."};
        QTest::newRow("no such digits") << period << "4321" << QStringList{"일치하는 회원이 없습니다."};
        // Five digits are looked up as a member number and four as the end of a phone number, so
        // the two misses answer with different texts.
        QTest::newRow("no such card") << period << "99999" << QStringList{"등록되지 않은 번호입니다."};
    }
    void refusals()
    {
        QFETCH(QVariantMap, member);
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        DeskFixture desk;
        QVERIFY(desk.open());
        member.insert("HandPhone", "010-2222-5678");
        QVERIFY(desk.addMember("00001", member));
        // No visit exists yet, so this holds just the counter line; a refusal must leave Incount,
        // Jancount and LastDate as they were.
        const QStringList before = visitTrace(desk, "00001");
        ScriptedMessages messages;

        TFrmKiosk kiosk;
        showActive(&kiosk);
        touch(kiosk, typed);
        // Lets the event loop run for 50 ms, so that a window opened with a delay would show up in
        // the check for a modal one.
        QTest::qWait(50);

        QCOMPARE(shownLines(kiosk), lines);
        // On a refusal the name is part of the lines, and the label used for a successful check-in
        // stays empty.
        QCOMPARE(kiosk.lblName->text(), QString());
        QCOMPARE(visitTrace(desk, "00001"), before);
        QCOMPARE(desk.count("Visit"), 0);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(messages.shown, QStringList{});
    }

    // Both phones end in 5678, so the kiosk must ask who is there. The buttons are ordered by
    // LastDate with the latest first, and nothing is written until one is clicked.
    void severalMembersPickedByTouch()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        const QVariantMap coupon{{"Gubun", "쿠폰회원"}, {"Jancount", 3}, {"HandPhone", "010-1111-5678"}};
        QVariantMap older = coupon;
        older.insert({{"Name", "홍길동"}, {"LastDate", "2024-03-01"}});
        QVariantMap newer = coupon;
        // This phone is stored without hyphens and must still match by its last four digits.
        newer.insert({{"Name", "김영"}, {"LastDate", "2024-03-12"}, {"HandPhone", "01022225678"}});
        QVERIFY(desk.addMember("00011", older));
        QVERIFY(desk.addMember("00012", newer));

        TFrmKiosk kiosk;
        showActive(&kiosk);
        touch(kiosk, "5678");
        QCOMPARE(kiosk.Pages->currentIndex(), 1);
        QStringList captions;
        for (const QPushButton *button : kiosk.pickButtons)
            captions << button->text();
        // Names and numbers are masked: 김영 becomes 김*, 홍길동 becomes 홍*동, and of 00012 just the last
        // two digits remain. 김영 comes first because 2024-03-12 is later than 2024-03-01.
        QCOMPARE(captions, (QStringList{"김*   ***12", "홍*동   ***11"}));
        QCOMPARE(desk.count("Visit"), 0);

        // Index 1 is the older visitor, 00011, so a check-in that simply took the first match
        // would fail here. The full name appears once the choice is made.
        kiosk.pickButtons[1]->click();
        QCOMPARE(desk.column("SELECT Gono FROM Visit"), QStringList{"00011"});
        QCOMPARE(kiosk.lblName->text(), "홍길동 회원님");
    }

    // Both ways out, Ctrl+Q and btnLeave, lead to the same password dialog, and the kiosk closes
    // after a correct entry alone.
    void leavingTakesAnOperatorsPassword()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(addOperator(desk, "Kim", "4321"));
        TFrmKiosk kiosk;
        showActive(&kiosk);

        // Alt+F4, Esc and the keys that open the desk's screens do nothing.
        kiosk.close();
        for (const int key : {Qt::Key_Escape, Qt::Key_F2, Qt::Key_F3, Qt::Key_F4, Qt::Key_F5, Qt::Key_Insert,
                              Qt::Key_Space, Qt::Key_Delete})
            QTest::keyClick(&kiosk, Qt::Key(key));
        QTest::qWait(50);
        QVERIFY(kiosk.isVisible());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(kiosk.Pages->currentIndex(), 0);

        QString refusal;
        // The handler is registered before the key stroke because the dialog blocks the call that
        // opens it. The refusal text is copied out, as the dialog is not available after the call
        // returns.
        onNextModal<TFrmKioskExit>([&](TFrmKioskExit &check) {
            check.edtUser->setText("kim");
            check.edtPasswd->setText("1234");
            check.btnOk->click();
            refusal = check.lblRefusal->text();
            QVERIFY(check.isVisible());
        });
        QTest::keyClick(&kiosk, Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(refusal, "이름 또는 비밀번호가 틀립니다.");
        QVERIFY(kiosk.isVisible());

        onNextModal<TFrmKioskExit>([](TFrmKioskExit &check) {
            check.edtUser->setText("Kim");
            check.edtPasswd->setText("4321");
            check.btnOk->click();
        });
        kiosk.btnLeave->click();
        QVERIFY(!kiosk.isVisible());
    }

    // The unmatched "1111" leaves the answer page showing. The next digit must return to page 0
    // and start a new entry: 5, then 56, then Backspace gives 5, with nothing left of the old
    // digits. The first digit carries the keypad modifier, so both rows of number keys are
    // covered.
    void typingOverAnAnswerStartsAfresh()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        TFrmKiosk kiosk;
        showActive(&kiosk);
        touch(kiosk, "1111");
        QCOMPARE(kiosk.Pages->currentIndex(), 2);
        QTest::keyClick(&kiosk, Qt::Key_5, Qt::KeypadModifier);
        QTest::keyClick(&kiosk, Qt::Key_6);
        QTest::keyClick(&kiosk, Qt::Key_Backspace);
        QCOMPARE(kiosk.Pages->currentIndex(), 0);
        QCOMPARE(kiosk.entry(), "5");
        QCOMPARE(kiosk.lblEntry->text(), "5");
    }
};

QTEST_MAIN(TestKiosk)
#include "test_kiosk.moc"
