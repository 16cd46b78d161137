/*
 * Plays a clerk at the money dialogs and the goods catalogue, with keys, clicks and typed texts,
 * then checks what each action left in the database. A test opens its own DeskFixture, writes the
 * member or goods it needs, and hands onNextModal a handler before the call that opens the dialog,
 * since that call returns only when the dialog is done. The handler fills in the boxes and presses
 * OK or rejects. Afterwards the test compares the saved row and the member's totals through the
 * fixture. Where ScriptedMessages is used, it records the message texts and supplies the answers,
 * which must be set before the key that asks for them.
 */
#include "DeskFixture.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/MoneyBox.h"
#include "sales/ui/PickList.h"
#include "sales/ui/TFrmDansunPay.h"
#include "sales/ui/TFrmInpay.h"
#include "sales/ui/TFrmProRegistry.h"
#include "sales/ui/TFrmRegistry2.h"
#include "sales/ui/TFrmSangPum.h"
#include "sales/ui/TFrmSangpumInput.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace app;
using namespace sales;

namespace {
// Null while no widget of the application has the keyboard focus, so the tests that compare it
// call showActive on the screen first.
QWidget *focused()
{
    return QApplication::focusWidget();
}
} // namespace

// Qt Test runs init and cleanup around each test function, and again for each row of a _data
// function, so rows share neither the clock setting nor a club folder.
class TestMoneyScreens : public QObject
{
    Q_OBJECT
private slots:
    // The expected dates, weekday, time and Status values below all hang on this fixed moment;
    // with the real clock they would change from day to day.
    void init() { Clock::setFixed(DeskFixture::Now); }
    void cleanup() { Clock::clearFixed(); }

    // A new registration as the desk makes it, then an edit of it.
    void registrationAsAClerk()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // ProgramTime 3 counts months and Pay is the price: both feed the values the dialog
        // proposes once this program is picked.
        QVERIFY(desk.insert(
            "Program",
            {{"ProgramCode", "0001"}, {"ProgramName", "헬스"}, {"ProgramTime", 3}, {"Pay", 90000}}));
        QVERIFY(desk.insert("DamDang", {{"DamdangNo", "0001"}, {"DamdangName", "김코치"}}));
        QVERIFY(desk.addMember("00001"));
        ScriptedMessages messages;

        // The handler captures locals by reference, which is sound because appendNew below does
        // not return before the dialog has closed.
        onNextModal<TFrmProRegistry>([&](TFrmProRegistry &form) {
            showActive(&form);
            QCOMPARE(form.windowTitle(), "프로그램 등록");
            QCOMPARE(form.edtStartTime->text(), "00:00");
            QCOMPARE(focused(), form.DBEdit3);
            // Enter in the program box opens the list under it instead of moving on; a second
            // Enter, in the list, takes the row and passes the focus to the next box.
            QTest::keyClick(form.DBEdit3, Qt::Key_Return);
            QVERIFY(form.DBGrid1->isVisible());
            QTest::keyClick(form.DBGrid1, Qt::Key_Escape); // back to the program box
            QVERIFY(!form.DBGrid1->isVisible());
            QCOMPARE(focused(), form.DBEdit3);
            QTest::keyClick(form.DBEdit3, Qt::Key_Return);
            QTest::keyClick(form.DBGrid1, Qt::Key_Return);
            QCOMPARE(form.DBEdit3->text(), "헬스");
            // The pick fills both the price and the paid amount with 90,000, so a member who pays
            // in full needs no typing here.
            QCOMPARE(form.edtOutpay->text(), "90,000");
            QCOMPARE(form.DBEdit6->text(), "90,000");
            QCOMPARE(focused(), form.DBEdit4);
            QTest::keyClick(form.DBEdit4, Qt::Key_Return);
            QTest::keyClick(form.DBGrid2, Qt::Key_Return);
            QCOMPARE(form.DBEdit4->text(), "김코치");
            QCOMPARE(focused(), form.sDate);
            QTest::keyClicks(form.sDate, "2024-03-15");
            QTest::keyClick(form.sDate, Qt::Key_Return);
            // Three months from 2024-03-15 is 2024-06-15, and the last valid day is the one before
            // it, 2024-06-14.
            QCOMPARE(form.eDate->text(), "2024-06-14");
            QCOMPARE(focused(), form.eDate);
            form.DBEdit6->setFocus();
            // Typing replaces the proposed 90,000. Leaving the box with Enter works out the owing:
            // 90000 - 50000 = 40000.
            QTest::keyClicks(form.DBEdit6, "50000");
            QTest::keyClick(form.DBEdit6, Qt::Key_Return);
            QCOMPARE(form.edtMiPay->number(), "40000");
            QCOMPARE(focused(), form.edtMiPay);
            form.btnOk->click();
            QVERIFY(!form.isVisible());
        });
        QVERIFY(TFrmProRegistry::appendNew(nullptr));
        // An accepted registration must not bring up a single message.
        QCOMPARE(messages.shown, QStringList());
        // Joining the columns checks them in one comparison; a NULL in any of them makes the whole
        // text NULL, so a column left unfilled fails too. The times were never typed: 00:00 to
        // 24:00 is what the dialog saves by itself.
        QCOMPARE(desk.scalar("SELECT ProgramName || DamdangName || StartDate || EndDate || StartTime || "
                             "EndTime || PayGubun FROM Registry")
                     .toString(),
                 "헬스김코치2024-03-152024-06-1400:0024:00현금");
        QCOMPARE(desk.member("OutPay").toDouble(), 90000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 40000.0);
        // The fixed today, 2024-03-15, is the first day of the period, and that day already counts
        // as valid.
        QCOMPARE(desk.member("Status").toString(), "True");
        QCOMPARE(desk.dm->DbGomast->number("MiPay"), 40000.0); // the screen shows it at once

        // A calendar pick on the start date proposes the end date as Enter does.
        onNextModal<TFrmProRegistry>([&](TFrmProRegistry &form) {
            QCOMPARE(form.windowTitle(), "등록 내용 수정");
            QCOMPARE(form.eDate->text(), "2024-06-14");
            form.sDate->showCalendar();
            // Emitting the signal stands in for choosing a day in the popup, without depending on
            // where that day is drawn.
            emit form.sDate->calendar()->activated(QDate(2024, 4, 1));
            QCOMPARE(form.sDate->text(), "2024-04-01");
            // Again three months less a day: 2024-04-01 gives 2024-07-01, then 2024-06-30.
            QCOMPARE(form.eDate->text(), "2024-06-30");
            form.edtOutpay->setText("80000");
            form.edtMiPay->setText("0");
            form.btnOk->click();
        });
        QVERIFY(TFrmProRegistry::editCurrent(nullptr));
        // An edit replaces the old amounts in the member's totals instead of adding to them:
        // 80000, not 90000 + 80000 = 170000. The owing likewise goes from 40000 to 0.
        QCOMPARE(desk.member("OutPay").toDouble(), 80000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 0.0);
        QCOMPARE(desk.member("Status").toString(), "False"); // starts on the first of April
        QCOMPARE(desk.member("StartDate").toString(), "2024-04-01");
    }

    void refusedTextsKeepTheDialogOpen_data()
    {
        // The first column is the object name of the line edit that gets the bad text; the test
        // finds it with findChild, so renaming a box in the dialog breaks its row here.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount") << "Outpay"
                                << "12-3"
                                << "'금액' 항목에는 숫자를 입력하세요.";
        QTest::newRow("owing") << "MiPay"
                               << "1.2.3"
                               << "'잔금' 항목에는 숫자를 입력하세요.";
        QTest::newRow("start time")
            << "StartTime"
            << "25:00"
            << "'이용시간 시작' 항목에는 00:00부터 24:00 사이의 시각을 09:30처럼 입력하세요.";
        QTest::newRow("end time")
            << "EndTime"
            << "12:60"
            << "'이용시간 종료' 항목에는 00:00부터 24:00 사이의 시각을 09:30처럼 입력하세요.";
        // A date in the right form that does not exist: February 2024 ends on the 29th.
        QTest::newRow("start date") << "StartDate"
                                    << "2024-02-30"
                                    << "기간시작일을 정확히 입력하세요";
        QTest::newRow("end date") << "EndDate"
                                  << ""
                                  << "기간만료일를 정확히 입력하세요";
    }
    void refusedTextsKeepTheDialogOpen()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001"));
        ScriptedMessages messages;
        onNextModal<TFrmProRegistry>([&](TFrmProRegistry &form) {
            // Good values go in first, so that the one text replaced below is the only reason left
            // to refuse.
            form.sDate->setText("2024-03-15");
            form.eDate->setText("2024-04-14");
            form.edtOutpay->setText("10000");
            auto *edit = form.findChild<QLineEdit *>(box);
            QVERIFY(edit);
            edit->setText(text);
            form.btnOk->click();
            QVERIFY(form.isVisible());
            QCOMPARE(messages.shown.last(), message);
            // The refused text stays in its box for the clerk to correct.
            QCOMPARE(edit->text(), text);
        });
        QVERIFY(!TFrmProRegistry::appendNew(nullptr));
        QCOMPARE(desk.count("Registry"), 0);
        QCOMPARE(desk.member("OutPay").toDouble(), 0.0);
        // Giving up the dialog must also end the append on the shared table object; left in an
        // edit state it would carry the unfinished row into the next action.
        QCOMPARE(desk.dm->DbRegistry->state(), DataTable::State::Browse);
    }

    // How a payment is made changes only by a letter or from the opened list:
    // the arrows move on, as from every box of these dialogs.
    void payKindKeepsItsValueUnderTheArrows_data()
    {
        QTest::addColumn<QString>("dialog");
        // Each title serves as row name, as the expected window title and as the key that selects
        // which dialog the test opens.
        for (const char *dialog : {"프로그램 등록", "쿠폰 판매", "고객 매출", "미수금 입금"})
            QTest::newRow(dialog) << dialog;
    }
    void payKindKeepsItsValueUnderTheArrows()
    {
        QFETCH(QString, dialog);
        DeskFixture desk;
        QVERIFY(desk.open());
        // The coupon dialog gets a coupon member, the other three a period member.
        QVERIFY(desk.addMember("00001", {{"Gubun", dialog == "쿠폰 판매" ? "쿠폰회원" : "기간회원"}}));
        ScriptedMessages messages;
        bool checked = false;
        // A failed QCOMPARE leaves only this lambda, not the test. The flag `checked` is set after
        // the last comparison, so the QVERIFY at the end also catches a handler that stopped early
        // or never ran.
        const auto check = [&](QDialog &form, QComboBox *kinds) {
            showActive(&form);
            QCOMPARE(form.windowTitle(), dialog);
            for (const Qt::Key arrow : {Qt::Key_Down, Qt::Key_Up}) {
                // The arrow before has moved the focus away, so each round starts by putting it
                // back.
                kinds->setFocus();
                QTest::keyClick(kinds, arrow);
                QCOMPARE(kinds->currentText(), "현금");
                QVERIFY(focused() != kinds);
            }
            kinds->setFocus();
            // F4 opens the list of a combo box. From then on the keys go to the list's view, where
            // Down must change the choice, unlike in the closed box.
            QTest::keyClick(kinds, Qt::Key_F4);
            QVERIFY(kinds->view()->isVisible());
            QTest::keyClick(kinds->view(), Qt::Key_Down);
            QTest::keyClick(kinds->view(), Qt::Key_Return);
            QCOMPARE(kinds->currentText(), "신용카드");
            checked = true;
            // Rejecting ends the dialog without a sale; only the keys matter here.
            form.reject();
        };
        if (dialog == "프로그램 등록") {
            onNextModal<TFrmProRegistry>([&](TFrmProRegistry &form) { check(form, form.cbPayGubun); });
            TFrmProRegistry::appendNew(nullptr);
        } else if (dialog == "쿠폰 판매") {
            onNextModal<TFrmRegistry2>([&](TFrmRegistry2 &form) { check(form, form.cbPayGubun); });
            TFrmRegistry2::appendNew(nullptr);
        } else if (dialog == "고객 매출") {
            onNextModal<TFrmDansunPay>([&](TFrmDansunPay &form) { check(form, form.cbPayGubun); });
            TFrmDansunPay::appendNew(nullptr);
        } else {
            onNextModal<TFrmInpay>([&](TFrmInpay &form) { check(form, form.cbPayGubun); });
            TFrmInpay::appendNew(nullptr);
        }
        QVERIFY(checked);
    }

    void couponSale()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Gubun", "쿠폰회원"}}));
        onNextModal<TFrmRegistry2>([](TFrmRegistry2 &form) {
            QCOMPARE(form.windowTitle(), "쿠폰 판매");
            // The date and the member's name are already filled in, from the fixed clock and the
            // member shown at the desk.
            QCOMPARE(form.dtGDate->text(), "2024-03-15");
            QCOMPARE(form.edtName->text(), "회원00001");
            form.edtSangPumName->setText("10회권");
            // Amounts may be typed with thousands separators; 100,000 is saved as 100000.
            form.edtOutPay->setText("100,000");
            form.edtCnt->setText("10");
            form.cbPayGubun->setCurrentText("신용카드");
            form.btnOk->click();
        });
        QVERIFY(TFrmRegistry2::appendNew(nullptr));
        QCOMPARE(desk.scalar("SELECT SangPumName || GDate || GWeek || GTime || Cnt || PayGubun FROM Inout3")
                     .toString(),
                 "10회권2024-03-15금09:0010신용카드");
        QCOMPARE(desk.member("OutPay").toDouble(), 100000.0);
        // Both counts start at 0, so the ten coupons sold appear in full in each.
        QCOMPARE(desk.member("Jancount").toInt(), 10);
        QCOMPARE(desk.member("Outcount").toInt(), 10);
        QCOMPARE(desk.member("Status").toString(), "True");
    }

    void paymentFromPoints()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // The payment below takes 20000 from both: the owing falls from 50000 to 30000 and the
        // points from 30000 to 10000.
        QVERIFY(desk.addMember("00001", {{"MiPay", 50000}, {"BonusJanPay", 30000}}));
        ScriptedMessages messages;
        onNextModal<TFrmInpay>([&](TFrmInpay &form) {
            QCOMPARE(form.windowTitle(), "미수금 입금");
            QCOMPARE(form.cbPayGubun->count(), 3);
            form.edtSangPumName->setText("미수금");
            // A lone minus sign is no number: the dialog stays open with the text kept, and the
            // same dialog then accepts a corrected amount.
            form.edtInPay->setText("-");
            form.btnOk->click();
            QVERIFY(form.isVisible());
            QCOMPARE(messages.shown.last(), "'금액' 항목에는 숫자를 입력하세요.");
            QCOMPARE(form.edtInPay->text(), "-");
            form.edtInPay->setText("20000");
            form.cbPayGubun->setCurrentText("적립금");
            form.dtGDate->setText("2024-03-10");
            form.btnOk->click();
        });
        QVERIFY(TFrmInpay::appendNew(nullptr));
        // Paying with points stores the amount twice in the row, as 20000 paid and as -20000
        // points.
        QCOMPARE(desk.scalar("SELECT Gjong || GDate || CAST(InPay AS INTEGER) || CAST(Point AS INTEGER) || "
                             "PayGubun FROM Inout")
                     .toString(),
                 "입금2024-03-1020000-20000적립금");
        QCOMPARE(desk.member("MiPay").toDouble(), 30000.0);
        QCOMPARE(desk.member("BonusJanPay").toDouble(), 10000.0);
        // The payment is dated back to 2024-03-10, yet LastDate takes the day of the clock.
        QCOMPARE(desk.member("LastDate").toString(), "2024-03-15");
    }

    void goodsSaleAsAClerk()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // The two rates differ so that the points show which one was used.
        desk.otherDesk("UPDATE Setup SET CashRate = 5, CreditRate = 2");
        QVERIFY(desk.insert("SangMast", {{"SangCode", "0001"}, {"SangPumName", "생수"}, {"Pay", 3000}}));
        QVERIFY(desk.addMember("00001"));
        onNextModal<TFrmDansunPay>([](TFrmDansunPay &form) {
            showActive(&form);
            QCOMPARE(form.windowTitle(), "고객 매출");
            QCOMPARE(focused(), form.DBGrid);
            QTest::keyClick(form.DBGrid, Qt::Key_Return);
            QCOMPARE(form.edtSangPumName->text(), "생수");
            QCOMPARE(focused(), form.DBEdit5);
            QTest::keyClicks(form.DBEdit5, "2");           // over the "1" the pick put there
            QTest::keyClick(form.DBEdit5, Qt::Key_Return); // leaving the quantity works out the total
            QCOMPARE(form.edtOutPay->number(), "6000");
            // The paid amount follows the total until the clerk types another.
            QCOMPARE(form.DBEdit8->number(), "6000");
            form.cbPayGubun->setCurrentText("신용카드");
            form.DBEdit8->setFocus();
            QTest::keyClicks(form.DBEdit8, "4000");
            QTest::keyClick(form.DBEdit8, Qt::Key_Return); // leaving the paid amount works out the owing
            QCOMPARE(form.edtMiPay->number(), "2000");
            form.btnOk->click();
        });
        QVERIFY(TFrmDansunPay::appendNew(nullptr));
        // The casts keep amounts from printing with a decimal part. In order: kind, code 0001,
        // price 3000, quantity 2, total 6000, paid 4000, owing 2000, points 80.
        QCOMPARE(desk.scalar("SELECT Gjong || SangCode || CAST(Danga AS INTEGER) || CAST(su AS INTEGER) || "
                             "CAST(OutPay AS INTEGER) || CAST(InPay AS INTEGER) || CAST(MiPay AS INTEGER) || "
                             "CAST(Point AS INTEGER) FROM Inout")
                     .toString(),
                 "매출00013000260004000200080");
        QCOMPARE(desk.member("OutPay").toDouble(), 6000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 2000.0);
        // Points come from the paid amount at the card rate: 4000 * 2 / 100 = 80. The whole total
        // would give 120, the cash rate 200.
        QCOMPARE(desk.member("BonusJanPay").toDouble(), 80.0);
    }

    void catalogueKeys()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        ScriptedMessages messages;
        TFrmSangPum screen;
        showActive(&screen);
        QCOMPARE(screen.windowTitle(), "상품등록");
        const QList<std::pair<QString, QString>> goods{{"생수", "1,000"}, {"단백질", "30000"}};
        for (const auto &item : goods) {
            onNextModal<TFrmSangpumInput>([item](TFrmSangpumInput &form) {
                QCOMPARE(form.windowTitle(), "상품 [등록/수정]");
                form.edtSangPumName->setText(item.first);
                form.edtPay->setText(item.second);
                form.btnOk->click();
            });
            // The key press returns only after the dialog is done, so each round needs its own
            // handler, set beforehand. Codes are given in order of entry, 0001 and then 0002.
            QTest::keyClick(screen.DBGridEh1, Qt::Key_Insert);
        }
        QCOMPARE(
            desk.column(
                "SELECT SangCode || SangPumName || CAST(Pay AS INTEGER) FROM SangMast ORDER BY SangCode"),
            QStringList({"0001생수1000", "0002단백질30000"}));

        // The beginning of a name is enough for the search: it makes 생수 the current row, which the
        // Enter and Delete below then act on.
        messages.answerInput("생");
        QTest::keyClick(screen.DBGridEh1, Qt::Key_Space);
        QCOMPARE(messages.shown.last(), "상품명을 입력하세요");
        QCOMPARE(desk.dm->DbSangMast->text("SangPumName"), "생수");

        onNextModal<TFrmSangpumInput>([](TFrmSangpumInput &form) {
            QCOMPARE(form.edtSangCode->text(), "0001");
            form.edtPay->setText("1200");
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGridEh1, Qt::Key_Return);
        QCOMPARE(desk.scalar("SELECT Pay FROM SangMast WHERE SangCode = '0001'").toDouble(), 1200.0);

        messages.answerYes();
        QTest::keyClick(screen.DBGridEh1, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "상품을 삭제하시겠습니까?");
        // Only the current row goes; the other keeps its code 0002.
        QCOMPARE(desk.column("SELECT SangCode FROM SangMast"), QStringList{"0002"});
    }
};

// QTEST_MAIN creates a QApplication, which these widgets need; the guiless variant would not do.
QTEST_MAIN(TestMoneyScreens)
#include "test_money_screens.moc"
