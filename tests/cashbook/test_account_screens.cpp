/*
 * Drives the dialogs that enter and edit cash-book entries and the list that maintains account
 * codes. Codes go in through the shared table Dm->DbGaejung, which the dialogs list as well, so
 * the order one dialog gives that table is seen by the next. Modal dialogs are handled by a
 * callback armed with onNextModal() before the blocking call that opens them. What was saved is
 * then read back through a ReaderConnection, a second connection to the data folder, so the checks
 * see what reached the database and not what a dialog still holds.
 */
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/MoneyBox.h"
#include "cashbook/core/AccountCodes.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/ui/AccountCodeList.h"
#include "cashbook/ui/TFrmAccountEdit.h"
#include "cashbook/ui/TFrmAccountInPut.h"
#include "cashbook/ui/TFrmGaejung.h"
#include "cashbook/ui/TFrmGaejungInput.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace cashbook;

namespace {

const QString Connection = TDm::ConnectionName;

// Appends through the data module's own table, so openDm() must have run. The order of the calls
// is the order of entry, which several tests depend on.
void addCode(const QString &code, const QString &name = "계정", const QString &kind = "수입")
{
    DataTable *codes = Dm->DbGaejung;
    QVERIFY(codes->append());
    QVERIFY(codes->setValue("GaejungCode", code));
    QVERIFY(codes->setValue("GaejungName", name));
    QVERIFY(codes->setValue("InorOut", kind));
    QVERIFY(codes->post());
}

// The book's entries in order of entry: date/code/name/text/income/expense/balance.
QStringList storedEntries(const ReaderConnection &disk)
{
    // Ordered by No, so an entry keeps its place in the result when its date is changed. The
    // balances run in date order and can therefore look out of step from row to row.
    QSqlQuery q =
        disk.exec("SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay, No, No2 "
                  "FROM Account ORDER BY No");
    QStringList rows;
    while (q.next()) {
        // The arg() taking four strings fills %1 to %4 in one pass; each later arg() fills the
        // lowest number left, so the three amounts must follow in this order.
        QString row = QString("%1/%2/%3/%4/%5/%6/%7")
                          .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toString())
                          .arg(q.value(4).toDouble())
                          .arg(q.value(5).toDouble())
                          .arg(q.value(6).toDouble());
        // A healthy row gets no remark, so expected rows need not mention the two numbers, yet a
        // difference between them still fails the comparison.
        if (q.value(7) != q.value(8))
            row += " (No2 is not No)";
        rows << row;
    }
    return rows;
}

QString focusName()
{
    QWidget *focused = QApplication::focusWidget();
    // Object names are compared, and they differ from the member names: the code box is Edit1 or
    // edtCode in the classes but GaejungCode here. The fallback text avoids a null pointer when no
    // widget has the focus.
    return focused ? focused->objectName() : QString("no focus");
}

} // namespace

// There is no init(): each test opens its own folder and database as its first locals, so these
// are destroyed last, after the dialogs and readers declared below them.
class TestAccountScreens : public QObject
{
    Q_OBJECT
private slots:
    // The code boxes of both dialogs over codes entered out of order: the list
    // is ordered by code and follows what is typed.
    void codeBoxMovesList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("formatted"); // empty: no number
        QTest::addColumn<QString>("entryRow");  // the entry dialog's list afterwards
        QTest::addColumn<QString>("editRow");   // the edit dialog's, opened on an entry of 0010
        // The list moves to the first code not below the typed number, so 0001 lands on 0003.
        QTest::newRow("below every code") << "1"
                                          << "0001"
                                          << "0003"
                                          << "0003";
        QTest::newRow("a code") << "3"
                                << "0003"
                                << "0003"
                                << "0003";
        QTest::newRow("a code with its zeros") << "0010"
                                               << "0010"
                                               << "0010"
                                               << "0010";
        // 0011 lies between 0010 and 0020, and the higher neighbour is taken.
        QTest::newRow("between codes") << "11"
                                       << "0011"
                                       << "0020"
                                       << "0020";
        // No code is at or above 0099, so the list stops at its last row.
        QTest::newRow("above every code") << "99"
                                          << "0099"
                                          << "0020"
                                          << "0020";
        // Surrounding blanks are dropped before the number is read: " 4 " becomes 0004, and the
        // next code is 0010.
        QTest::newRow("blanks around") << " 4 "
                                       << "0004"
                                       << "0010"
                                       << "0010";
        // Without a number the two dialogs differ: the entry dialog goes back to the first row,
        // while the edit dialog stays on 0010, the account of its entry. The three rows below
        // follow the same rule.
        QTest::newRow("empty") << ""
                               << ""
                               << "0003"
                               << "0010";
        QTest::newRow("letters") << "1a"
                                 << ""
                                 << "0003"
                                 << "0010";
        // "-5" would convert to an integer, but a code takes digits and no sign.
        QTest::newRow("a sign") << "-5"
                                << ""
                                << "0003"
                                << "0010";
        QTest::newRow("Hangul") << "일"
                                << ""
                                << "0003"
                                << "0010";
    }
    void codeBoxMovesList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, formatted);
        QFETCH(QString, entryRow);
        QFETCH(QString, editRow);
        // typedAccountCode() gives an optional; value_or() turns "no number" into the empty text
        // used in the data rows.
        QCOMPARE(typedAccountCode(typed).value_or(QString()), formatted);

        TestAppDir dir;
        dir.openDm();
        // Entered as 0020, 0003, 0010, so a list left in order of entry would give other rows than
        // those expected.
        addCode("0020");
        addCode("0003");
        addCode("0010");
        {
            TFrmAccountInPut entry;
            // Moves the list to 0020 first. Otherwise the rows expecting 0003 could pass merely
            // because the list opens there.
            entry.Edit1->setText("20");
            entry.Edit1->setText(typed);
            QCOMPARE(entry.DBGrid1->code(), entryRow);
        }
        // Built directly from values, without a stored entry behind it. That is enough here
        // because nothing is saved.
        TFrmAccountEdit edit(1, {"2024-06-03", "0010", "강습료", "", 0, 0});
        // Confirms the starting row, without which "stays on 0010" would prove nothing.
        QCOMPARE(edit.DBGrid1->code(), "0010");
        edit.edtCode->setText(typed);
        QCOMPARE(edit.DBGrid1->code(), editRow);
    }

    void entryDialogKeys()
    {
        TestAppDir dir;
        dir.openDm();
        addCode("0001", "회비", "수입");
        addCode("0002", "전기료", "지출");
        TFrmAccountInPut f;
        // A fixed date keeps this dialog apart from the real clock, which this class does not
        // replace.
        f.edtDate->setDate(QDate(2024, 6, 3));
        showActive(&f);
        QCOMPARE(f.windowTitle(), "출납");
        QCOMPARE(focusName(), "GaejungCode");

        // Enter moves on, and from the description to the amount of the account's kind.
        QCOMPARE(focusOrder(&f, "GDate", 5),
                 QStringList({"GDate", "GaejungCode", "GaejungName", "InOutText", "Inpay", "btnContinue"}));
        // The box was left empty, so the code comes from the list's current row, together with the
        // name.
        QCOMPARE(f.Edit1->text(), "0001"); // leaving the code box took the list's code
        QCOMPARE(f.edtName->text(), "회비");
        // Typing 2 moves the list to 0002, an account of kind 지출, and so turns the way out of the
        // description from Inpay to Outpay.
        f.Edit1->setText("2");
        // focusOrder() names the starting box and one more for each key press, so 4 presses give 5
        // names. Down follows the same path as Enter.
        QCOMPARE(focusOrder(&f, "GaejungCode", 4, Qt::Key_Down),
                 QStringList({"GaejungCode", "GaejungName", "InOutText", "Outpay", "btnContinue"}));
        QCOMPARE(f.Edit1->text(), "0002");
        QCOMPARE(f.edtName->text(), "전기료");
        // Taking over an account also sets the amounts to 0.
        QCOMPARE(f.edtExpense->text(), "0");
        // Up is not the exact reverse of Down: from the description it skips the account name and
        // goes straight to the code.
        QCOMPARE(focusOrder(&f, "Outpay", 3, Qt::Key_Up),
                 QStringList({"Outpay", "InOutText", "GaejungCode", "GDate"}));
        // Both amount boxes lead back to the description, whichever kind of account is current.
        QCOMPARE(focusOrder(&f, "Inpay", 1, Qt::Key_Up), QStringList({"Inpay", "InOutText"}));

        // Enter in the list takes its row, as leaving the code box does, and goes on to the description.
        f.edtIncome->setText("500");
        f.DBGrid1->setFocus();
        // The list still stands on 0002, so it is moved to make Enter take a different account
        // from the one in the boxes.
        f.DBGrid1->moveToFirst();
        QTest::keyClick(f.DBGrid1, Qt::Key_Return);
        QCOMPARE(f.Edit1->text(), "0001");
        QCOMPARE(f.edtName->text(), "회비");
        // The 500 typed above is gone: picking an account resets the amounts, so an amount has to
        // be typed after the account is chosen.
        QCOMPARE(f.edtIncome->text(), "0");
        QCOMPARE(focusName(), "InOutText");
    }

    // "계속F8" saves without recomputing and readies the next entry; "취 소"
    // drops only what is typed; "저장F9" saves and brings every balance up to date.
    void continueThenCancelThenSave()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        addCode("0001", "회비", "수입");
        addCode("0002", "전기료", "지출");
        QString error;
        // saveEntry() also brings the balance up to date, so this entry starts with 1000 and
        // serves as the opening balance below.
        QVERIFY2(saveEntry(Connection, {"2024-06-01", "0001", "회비", "이월", 1000, 0}, nullptr, &error),
                 qPrintable(error));

        // Types one entry as a user would, starting in the code box and ending in the amount box.
        // Nothing is saved here; the key sent afterwards decides between continue, save and
        // cancel.
        const auto typeEntry = [](TFrmAccountInPut &f, const QString &code, const QString &text,
                                  const QString &amount) {
            // The entry depends on the focus being here. On failure QCOMPARE leaves only this
            // lambda, and the caller carries on.
            QCOMPARE(focusName(), "GaejungCode");
            // The box may still hold the code of the previous entry, so it is selected for the new
            // one to replace it.
            f.Edit1->selectAll();
            QTest::keyClicks(f.Edit1, code);
            QTest::keyClick(f.Edit1, Qt::Key_Return);
            QTest::keyClick(f.edtName, Qt::Key_Return);
            f.edtText->setText(text);
            QTest::keyClick(f.edtText, Qt::Key_Return);
            // Enter in the description chose the amount box from the kind of account, so the
            // digits go to Inpay for code 1 and to Outpay for code 2 without naming either.
            QTest::keyClicks(QApplication::focusWidget(), amount);
        };
        onNextModal<TFrmAccountInPut>([&](TFrmAccountInPut &f) {
            showActive(&f);
            QCOMPARE(f.edtDate->text(), "2024-06-03");
            typeEntry(f, "1", "6월 회비", "30000");
            QTest::keyClick(f.edtIncome, Qt::Key_F8);
            QCOMPARE(focusName(), "GaejungCode");
            QCOMPARE(f.Edit1->text(), "0001"); // kept to reuse or type over
            // The kept code is selected as well, so the next keystroke replaces it while a plain
            // Enter uses it again.
            QCOMPARE(f.Edit1->selectedText(), "0001");
            for (QLineEdit *box : QList<QLineEdit *>{f.edtName, f.edtText, f.edtIncome, f.edtExpense})
                QVERIFY2(box->text().isEmpty(), qPrintable(box->objectName()));
            // The amount is typed with its thousands comma and stored as 5000.
            typeEntry(f, "2", "전기 요금", "5,000");
            QTest::keyClick(f.edtExpense, Qt::Key_Return);
            QCOMPARE(focusName(), "btnContinue");
            // Enter on the button saves just as F8 did for the first entry.
            QTest::keyClick(f.btnContinue, Qt::Key_Return);
            // The date is the one box besides the code that survives a continue, which suits
            // entering several items of one day.
            QCOMPARE(f.edtDate->text(), "2024-06-03");
            typeEntry(f, "1", "취소할 것", "70000");
            // Esc leaves the dialog with a full entry typed; the two saved before it must remain.
            QTest::keyClick(f.edtIncome, Qt::Key_Escape);
        });
        // Blocks until the callback above has closed the dialog; the date given here is the one
        // the date box opens with.
        TFrmAccountInPut::enterEntries(nullptr, QDate(2024, 6, 3));
        ReaderConnection disk(dir.dataDir());
        // The two entries saved by continue still have balance 0, and the third, cancelled one is
        // absent.
        QCOMPARE(storedEntries(disk), QStringList({"2024-06-01/0001/회비/이월/1000/0/1000",
                                                   "2024-06-03/0001/회비/6월 회비/30000/0/0",
                                                   "2024-06-03/0002/전기료/전기 요금/0/5000/0"}));

        onNextModal<TFrmAccountInPut>([&](TFrmAccountInPut &f) {
            showActive(&f);
            typeEntry(f, "2", "수도 요금", "2000");
            QTest::keyClick(f.edtExpense, Qt::Key_F9);
            QVERIFY(!f.isVisible());
        });
        // Dated before the two unfinished entries, so its save has to correct rows that come later
        // in the book as well.
        TFrmAccountInPut::enterEntries(nullptr, QDate(2024, 6, 2));
        // By date: 1000, then - 2000 = -1000 on the 2nd, + 30000 = 29000 and - 5000 = 24000 on the
        // 3rd. The rows are listed by entry, so the -1000 comes last. A balance may go below zero.
        QCOMPARE(storedEntries(disk), QStringList({"2024-06-01/0001/회비/이월/1000/0/1000",
                                                   "2024-06-03/0001/회비/6월 회비/30000/0/29000",
                                                   "2024-06-03/0002/전기료/전기 요금/0/5000/24000",
                                                   "2024-06-02/0002/전기료/수도 요금/0/2000/-1000"}));
        QVERIFY(messages.shown.isEmpty());
    }

    // A refused box is named, nothing is saved, and everything typed stays.
    void entryDialogRefusesBadBoxes_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("income");
        QTest::addColumn<QString>("message");
        // 2024 is a leap year, yet February ends on the 29th, so the text looks like a date and is
        // refused.
        QTest::newRow("no date") << "2024-02-30"
                                 << "100"
                                 << "날짜를 정확히 입력하세요";
        QTest::newRow("empty date") << ""
                                    << "100"
                                    << "날짜를 정확히 입력하세요";
        // The date is good here, so the check gets as far as the amount. A lone sign may start a
        // number but is not one.
        QTest::newRow("only a sign") << "2024-02-03"
                                     << "-"
                                     << "'수입금액' 항목에는 숫자를 입력하세요.";
    }
    void entryDialogRefusesBadBoxes()
    {
        QFETCH(QString, date);
        QFETCH(QString, income);
        QFETCH(QString, message);
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        addCode("0001", "회비", "수입");
        TFrmAccountInPut f;
        showActive(&f);
        f.edtDate->setText(date);
        // Leaving the code box takes the list's account and resets the amounts, so this comes
        // before the income is set; the other way round the bad amount would be lost.
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        f.edtText->setText("회비");
        f.edtIncome->setFocus();
        f.edtIncome->setText(income);
        // Continue and save must refuse alike, so both keys are tried on the same unchanged boxes.
        for (Qt::Key key : {Qt::Key_F8, Qt::Key_F9}) {
            QTest::keyClick(f.edtIncome, key);
            // takeLast() removes the message, so the second key cannot pass on the message left by
            // the first.
            QCOMPARE(messages.shown.takeLast(), message);
        }
        QVERIFY(f.isVisible());
        QCOMPARE(f.edtDate->text(), date);
        QCOMPARE(f.edtText->text(), "회비");
        QCOMPARE(f.edtIncome->text(), income);
        ReaderConnection disk(dir.dataDir());
        // Read through the second connection: an entry written in spite of the message would be
        // counted here.
        QCOMPARE(disk.count("Account"), 0);
    }

    void editDialog()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        addCode("0001", "회비", "수입");
        addCode("0002", "전기료", "지출");
        // saveEntry() hands back the number of the new entry through this pointer; editEntry()
        // later takes such a number.
        qint64 first = 0;
        qint64 second = 0;
        QString error;
        QVERIFY(saveEntry(Connection, {"2024-06-01", "0001", "회비", "이월", 1000, 0}, &first, &error));
        QVERIFY(
            saveEntry(Connection, {"2024-06-02", "0002", "전기료", "전기 요금", 0, 300}, &second, &error));

        // A missing entry opens nothing and says nothing.
        QVERIFY(!TFrmAccountEdit::editEntry(nullptr, second + 10));
        // No callback was armed for that call, since no dialog is expected.
        QVERIFY(messages.shown.isEmpty());

        // A code typed without picking keeps the old name; the code is stored with its zeros.
        onNextModal<TFrmAccountEdit>([&](TFrmAccountEdit &f) {
            showActive(&f);
            QCOMPARE(f.windowTitle(), "출납 수정");
            QCOMPARE(focusName(), "GaejungCode");
            QCOMPARE(f.edtDate->text(), "2024-06-02");
            QCOMPARE(f.edtCode->text(), "0002");
            QCOMPARE(f.edtName->text(), "전기료");
            // The name cannot be typed over; it changes by picking an account from the list.
            QVERIFY(f.edtName->isReadOnly());
            QCOMPARE(f.edtText->text(), "전기 요금");
            QCOMPARE(f.edtExpense->text(), "300");
            QCOMPARE(f.DBGrid1->code(), "0002");
            // Moves the list but leaves the name box alone. The entry is therefore stored below as
            // 0001 with the name 전기료.
            f.edtCode->setText("1");
            QCOMPARE(f.DBGrid1->code(), "0001");
            f.edtText->setFocus();
            QTest::keyClick(f.edtText, Qt::Key_Return); // to the amount of the list's account, 수입
            QCOMPARE(focusName(), "Inpay");
            f.edtExpense->setText("700");
            // There is no month 13. The refusal has to leave the dialog open with the 700 still in
            // its box.
            f.edtDate->setText("2024-13-01");
            f.btnOk->click();
            QCOMPARE(messages.shown.takeLast(), "날짜를 정확히 입력하세요");
            QVERIFY(f.isVisible());
            QCOMPARE(f.edtExpense->text(), "700");
            // Moves the entry ahead of the one dated 2024-06-01, so both balances change.
            f.edtDate->setText("2024-05-31");
            f.btnOk->click();
            // The callback still holds the dialog after the save, so the bar can be read: two
            // entries recomputed, 2 of 2.
            QCOMPARE(f.ProgressBar1->maximum(), 2);
            QCOMPARE(f.ProgressBar1->value(), 2);
        });
        // True tells the caller that the entry was saved; the cancelled edit further down gives
        // false.
        QVERIFY(TFrmAccountEdit::editEntry(nullptr, second));
        ReaderConnection disk(dir.dataDir());
        // The edited entry now comes first by date: 0 - 700 = -700, then 1000 - 700 = 300.
        QCOMPARE(storedEntries(disk), QStringList({"2024-06-01/0001/회비/이월/1000/0/300",
                                                   "2024-05-31/0001/전기료/전기 요금/0/700/-700"}));

        // Picking in the list takes its code and name; Enter in the code box goes to the list.
        onNextModal<TFrmAccountEdit>([&](TFrmAccountEdit &f) {
            showActive(&f);
            QTest::keyClick(f.edtCode, Qt::Key_Return);
            QCOMPARE(focusName(), "DBGrid1");
            QCOMPARE(f.DBGrid1->code(), "0001");
            // One row down from 0001 is 0002; nothing is taken over until Enter is pressed.
            QTest::keyClick(f.DBGrid1, Qt::Key_Down);
            QTest::keyClick(f.DBGrid1, Qt::Key_Return);
            QCOMPARE(f.edtCode->text(), "0002");
            QCOMPARE(f.edtName->text(), "전기료");
            QCOMPARE(focusName(), "InOutText");
            // The picked account is of kind 지출, so Enter leads to Outpay this time, where the same
            // key led to Inpay in the first edit.
            QTest::keyClick(f.edtText, Qt::Key_Return);
            QCOMPARE(focusName(), "Outpay");
            f.btnCancel->click();
        });
        // The account was picked again in the dialog but not saved, so the stored row must still
        // show code 0001.
        QVERIFY(!TFrmAccountEdit::editEntry(nullptr, second));
        QCOMPARE(storedEntries(disk).last(), "2024-05-31/0001/전기료/전기 요금/0/700/-700");
        QVERIFY(messages.shown.isEmpty());
    }

    // "추가" numbers after the list's last row in its current order.
    void newAccountCode_data()
    {
        QTest::addColumn<QStringList>("codes"); // in order of entry
        QTest::addColumn<bool>("byCode");       // a cash-book dialog has ordered the list
        QTest::addColumn<QString>("expected");  // the new code, or the message
        // With no last row to count from, numbering starts at 0001.
        QTest::newRow("empty list") << QStringList() << false << "0001";
        QTest::newRow("after 0007") << QStringList({"0001", "0007"}) << false << "0008";
        // The last row is 0003, not the highest code, so the next number is 0003 + 1 = 0004.
        QTest::newRow("in order of entry") << QStringList({"0001", "0009", "0003"}) << false << "0004";
        // The same codes ordered by code end in 0009, which gives 0010. The order of the list
        // alone makes the difference to the row above.
        QTest::newRow("in order of code") << QStringList({"0001", "0009", "0003"}) << true << "0010";
        // The last row is 0001 and 0002 exists already. The code is refused instead of searching
        // on for a free one.
        QTest::newRow("next one taken") << QStringList({"0002", "0001"}) << false
                                        << "새 계정코드 0002은(는) 이미 등록되어 있어 추가할 수 없습니다.";
        // The highest code that fits four digits is still given out; the next row shows the step
        // beyond it being refused.
        QTest::newRow("after 9998") << QStringList({"9998"}) << false << "9999";
        QTest::newRow("after 9999")
            << QStringList({"9999"}) << false
            << "계정코드는 네 자리(9999)까지만 쓸 수 있어 더 이상 추가할 수 없습니다.";
        // "A1" sorts as the last row but cannot be counted up from, so the user is told which code
        // stands in the way.
        QTest::newRow("after no number")
            << QStringList({"0001", "A1"}) << false
            << "마지막 계정코드 \"A1\"이(가) 숫자가 아니어서 새 코드를 정할 수 없습니다.";
    }
    void newAccountCode()
    {
        QFETCH(QStringList, codes);
        QFETCH(bool, byCode);
        QFETCH(QString, expected);
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        for (const QString &code : codes)
            addCode(code);
        // Opening the entry dialog orders the shared DbGaejung table, and that order remains after
        // the dialog is gone, so the account list opened next shows it too.
        if (byCode) {
            const TFrmAccountInPut entry; // opening it orders the list by code
        }
        TFrmGaejung list(nullptr);
        // A new code starts with a digit and a message with Hangul, so one column serves both
        // outcomes. The expected text must not be empty, because at(0) needs a character.
        const bool numbered = expected.at(0).isDigit();
        // The callback is armed for a granted number alone; a refusal shows its message without
        // opening the dialog.
        if (numbered)
            onNextModal<TFrmGaejungInput>([&](TFrmGaejungInput &f) {
                QCOMPARE(f.edtCode->text(), expected);
                QVERIFY(f.edtCode->isReadOnly());
                f.edtName->setText("새 계정");
                f.cmbInorOut->setCurrentText("지출");
                f.btnOk->click();
            });
        // Runs the button's handler directly. When a number is granted, it returns after the
        // callback has closed the dialog.
        list.btnInsertClick();
        ReaderConnection disk(dir.dataDir());
        if (numbered) {
            QVERIFY(messages.shown.isEmpty());
            QCOMPARE(disk.scalar("SELECT GaejungName || '/' || InorOut FROM Gaejung WHERE GaejungCode = '" +
                                 expected + "'")
                         .toString(),
                     "새 계정/지출");
        } else {
            QCOMPARE(messages.shown, QStringList{expected});
            // A refusal must not leave a half-made row behind, so the table has as many rows as
            // codes were entered.
            QCOMPARE(disk.count("Gaejung"), codes.size());
        }
    }

    void accountCodeList()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        addCode("0001", "회비", "수입");
        TFrmGaejung list(nullptr);
        showActive(&list);
        QCOMPARE(list.windowTitle(), "계정");
        QCOMPARE(visibleTitles(list.DBGrid1), QStringList({"계정코드", "계정명", "구분"}));
        QStringList captions;
        for (QPushButton *button : {list.btnInsert, list.btnEdit, list.btnDelete, list.btnQuit})
            captions << button->text();
        QCOMPARE(captions, QStringList({"추가", "수정", "삭제", "닫기"}));

        // Another desk takes the code while the dialog is open: refused, and what was typed stays.
        ReaderConnection disk(dir.dataDir());
        // Armed now, though the dialog opens with the Insert key pressed on the list further down.
        onNextModal<TFrmGaejungInput>([&](TFrmGaejungInput &f) {
            showActive(&f);
            QCOMPARE(f.windowTitle(), "계정 [등록/수정]");
            QCOMPARE(focusName(), "GaejungName");
            QCOMPARE(focusOrder(&f, "GaejungCode", 2),
                     QStringList({"GaejungCode", "GaejungName", "InorOut"}));
            // Counted up from 0001 when the dialog opened. The number is not reserved, so another
            // connection can still use it.
            QCOMPARE(f.edtCode->text(), "0002");
            f.edtName->setText("강습료");
            // Written through the second connection to stand for another desk. The dialog's table
            // has not read this row, so the clash comes to light on OK.
            disk.exec(
                "INSERT INTO Gaejung (GaejungCode, GaejungName, InorOut) VALUES ('0002', '물품', '수입')");
            f.btnOk->click();
            QCOMPARE(messages.shown.takeLast(),
                     "계정코드 0002은(는) 다른 자리에서 먼저 등록했습니다. 취소한 뒤 다시 추가하세요.");
            // The dialog stays open so that the typed name is not lost, but its code is still the
            // taken one; the way on is to cancel.
            QVERIFY(f.isVisible());
            QCOMPARE(f.edtName->text(), "강습료");
            f.btnCancel->click();
        });
        QTest::keyClick(list.DBGrid1, Qt::Key_Insert);
        // A cancelled insert has to be withdrawn from the shared table. Left in an insert state,
        // it would get in the way of the refresh and edit that follow.
        QCOMPARE(dm->DbGaejung->state(), DataTable::State::Browse);

        // Enter edits the current row; Cancel keeps it as it was.
        QVERIFY(dm->DbGaejung->refresh());
        // After the refresh the list also holds the other desk's 0002, so the row to edit is set
        // explicitly to 0001.
        dm->DbGaejung->first();
        onNextModal<TFrmGaejungInput>([](TFrmGaejungInput &f) {
            QCOMPARE(f.edtCode->text(), "0001");
            QCOMPARE(f.edtName->text(), "회비");
            QCOMPARE(f.cmbInorOut->currentText(), "수입");
            f.edtName->setText("월 회비");
            f.btnOk->click();
        });
        QTest::keyClick(list.DBGrid1, Qt::Key_Return);
        QCOMPARE(disk.scalar("SELECT GaejungName FROM Gaejung WHERE GaejungCode = '0001'").toString(),
                 "월 회비");

        messages.answerNo();
        QTest::keyClick(list.DBGrid1, Qt::Key_Delete);
        QCOMPARE(messages.shown.takeLast(), "계정코드를 삭제하시겠습니까?");
        // Both codes are still there: 0001 and the 0002 written by the other desk.
        QCOMPARE(disk.count("Gaejung"), 2);
        messages.answerYes();
        QTest::keyClick(list.DBGrid1, Qt::Key_Delete);
        // The current row, 0001, is the one deleted; the other desk's code is left alone.
        QCOMPARE(disk.column("SELECT GaejungCode FROM Gaejung"), QStringList{"0002"});
        QTest::keyClick(list.DBGrid1, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }
};

QTEST_MAIN(TestAccountScreens)
#include "test_account_screens.moc"
