/*
 * Drives the program screens as a clerk would, with clicks and key presses, and checks after each
 * step both what the prompts said and what was stored. Each test opens its own data directory
 * first, then builds the screens on it. Scripted answers and handlers for modal dialogs are queued
 * before the action that needs them, because a prompt or modal dialog runs to its end inside that
 * action. Stored values are read back through a separate ReaderConnection, so a value that only
 * shows in a grid or box does not pass.
 */
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/MoneyBox.h"
#include "sales/core/ProgramAttributes.h"
#include "sales/ui/TFrmProgram.h"
#include "sales/ui/TFrmProgramInPut.h"
#include "sales/ui/TFrmProgramInit.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace sales;

namespace {
// Also keeps each prompt's caption and the text it started with.
class RecordingMessages : public ScriptedMessages
{
public:
    // Both lists grow by one entry for each input prompt and stay in step with each other. The
    // inherited shown list also takes confirmations and errors, so its indexes can run ahead of
    // these: one refused entry gives three shown texts but two prefills.
    QStringList captions, prefills;
    bool input(QWidget *parent, const QString &caption, const QString &prompt, QString *text) override
    {
        captions << caption;
        // Copied before the base class is called, because text is also the way the answer comes
        // back. Recorded afterwards, the list could hold the scripted reply instead of the
        // starting text.
        prefills << *text;
        return ScriptedMessages::input(parent, caption, prompt, text);
    }
};

// Stores one code row and reports the library's error text on failure. This two-argument overload
// hides functions of the same name in outer scopes, so the four-argument call below is found
// through the namespace of its argument types. A failed QVERIFY2 returns from this helper only;
// the calling test runs on with the failure recorded.
void addListCode(Attribute attribute, const QString &value)
{
    QString error;
    QVERIFY2(addListCode(listOf(*Dm, attribute).table, attribute, value, &error), qPrintable(error));
}

using Button = QPushButton *TFrmProgramInit::*;
// Pointers to members, indexed by panel number 0 to 3. Entry i of Adds, Edits, Deletes and Grids
// must belong to the same panel, and the numbers in codeListPanel_data follow the same order;
// swapping an entry in one table would make the test press one panel's button and look at
// another's list.
const Button Adds[] = {&TFrmProgramInit::btnAdd1, &TFrmProgramInit::btnAdd2, &TFrmProgramInit::btnAdd3,
                       &TFrmProgramInit::btnAdd4};
const Button Edits[] = {&TFrmProgramInit::btnEdit1, &TFrmProgramInit::btnEdit2, &TFrmProgramInit::btnEdit3,
                        &TFrmProgramInit::btnEdit4};
const Button Deletes[] = {&TFrmProgramInit::btnDelete1, &TFrmProgramInit::btnDelete2,
                          &TFrmProgramInit::btnDelete3, &TFrmProgramInit::btnDelete4};
DataGrid *TFrmProgramInit::*const Grids[] = {&TFrmProgramInit::DBGrid1, &TFrmProgramInit::DBGrid2,
                                             &TFrmProgramInit::DBGrid3, &TFrmProgramInit::DBGrid4};
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the rows for
// the slot it is named after. No state is kept in the class. TestAppDir is the first local in each
// test, so it is destroyed last, after the screens and connections that use it.
class TestProgramScreens : public QObject
{
    Q_OBJECT
private slots:
    // Gives one row per panel; what differs between the panels is held here, and codeListPanel
    // runs the same steps on each.
    void codeListPanel_data()
    {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("row"); // code || '/' || value
        // The first entry is the title of the group box around the panel, the others are the
        // visible column titles of its grid.
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("addPrompt");
        QTest::addColumn<QString>("editPrompt");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("changed");
        QTest::newRow("classification")
            << 0 << "Gubun"
            << "GubunCode || '/' || Gubun" << QStringList{"프로그램 분류", "코드", "구 분"} << "프로그램 분류"
            << "프로그램명을 입력하세요"
            << "프로그램명을 입력하세요"
            << "프로그램이 삭제 됩니다.\r\r 삭제할까요?"
            << "헬스"
            << "요가";
        QTest::newRow("target group") << 1 << "Daesang"
                                      << "DaesangCode || '/' || Daesang"
                                      << QStringList{"프로그램 대상", "코드", "대  상"} << "프로그램 대상"
                                      << "프로그램 대상을 입력하세요"
                                      << "프로그램 대상을 입력하세요"
                                      << "대상이 삭제 됩니다.\r\r 삭제할까요?"
                                      << "성인"
                                      << "학생";
        // The table is spelled ProramTime and its value column ProgramTime; the SQL needs both
        // exactly so. The values are digits because this list refuses other text, and only in this
        // row do the add and edit prompts differ.
        QTest::newRow("period") << 2 << "ProramTime"
                                << "TimeCode || '/' || ProgramTime"
                                << QStringList{"프로그램 기간", "코드", "기간"} << "프로그램 기간"
                                << "프로그램 기간(숫자만)을 입력하세요"
                                << "프로그램 기간을 입력하세요"
                                << "기간이 삭제 됩니다.\r\r 삭제할까요?"
                                << "3"
                                << "12";
        // The prompt caption here differs from the group box title, while in the other three rows
        // the two are the same text.
        QTest::newRow("weekday pattern")
            << 3 << "Week"
            << "WeekCode || '/' || Week" << QStringList{"프로그램 요일", "코드", "요 일"} << "이용 요일"
            << "이용가능한 요일을 입력하세요"
            << "이용가능한 요일을 입력하세요"
            << "요일이 삭제 됩니다.\r\r 삭제할까요?"
            << "월수금"
            << "화목토";
    }
    // Takes one list through its whole life twice, first with the buttons and then with the grid's
    // keys: a cancelled add, an add, a cancelled edit, an edit, a refused delete and a delete. The
    // steps build on each other, since the counts and the code 0001 hold only if the list was
    // empty before.
    void codeListPanel()
    {
        QFETCH(int, panel);
        QFETCH(QString, table);
        QFETCH(QString, row);
        QFETCH(QStringList, titles);
        QFETCH(QString, caption);
        QFETCH(QString, addPrompt);
        QFETCH(QString, editPrompt);
        QFETCH(QString, confirm);
        QFETCH(QString, value);
        QFETCH(QString, changed);
        TestAppDir dir;
        dir.openDm();
        RecordingMessages messages;
        TFrmProgramInit screen;
        screen.show();
        QCOMPARE(screen.windowTitle(), "프로그램 기초 항목");
        QPushButton *add = screen.*Adds[panel], *edit = screen.*Edits[panel],
                    *remove = screen.*Deletes[panel];
        DataGrid *grid = screen.*Grids[panel];
        // Title and column headings are joined with commas so that one comparison covers them all.
        // It relies on the add button being a direct child of the group box; with another widget
        // in between, the cast would give null.
        QCOMPARE(qobject_cast<QGroupBox *>(add->parentWidget())->title() + ',' +
                     visibleTitles(grid).join(','),
                 titles.join(','));
        ReaderConnection disk(dir.dataDir());
        // For the target group this becomes SELECT DaesangCode || '/' || Daesang FROM Daesang,
        // which reads 0001/성인 after the first add.
        const QString rowSql = QString("SELECT %1 FROM %2").arg(row, table);

        remove->click();
        edit->click();
        QVERIFY(messages.shown.isEmpty()); // an empty list asks nothing

        // Queued before the click, because click() returns only when the handler and its prompt
        // are done.
        messages.cancelInput();
        add->click();
        QCOMPARE(messages.shown, QStringList{addPrompt});
        QCOMPARE(messages.captions, QStringList{caption});
        QCOMPARE(messages.prefills, QStringList{""});
        QCOMPARE(disk.count(table), 0);

        messages.answerInput(value);
        add->click();
        QCOMPARE(disk.scalar(rowSql).toString(), "0001/" + value); // the cancelled add used up no code
        QCOMPARE(grid->model()->rowCount(), 1);

        // Two answers for two edits: the first click uses up the cancel and must leave the old
        // value, the second takes the new text.
        messages.cancelInput();
        messages.answerInput(changed);
        edit->click();
        QCOMPARE(disk.scalar(rowSql).toString(), "0001/" + value);
        edit->click();
        QCOMPARE(disk.scalar(rowSql).toString(), "0001/" + changed);
        // The first two prompts came from the cancelled and the completed add, so mid(2) leaves
        // the two edits.
        QCOMPARE(messages.shown.mid(2), QStringList({editPrompt, editPrompt}));
        QCOMPARE(messages.captions.last(), caption);
        // Both edits start from the old value, as the cancelled one changed nothing.
        QCOMPARE(messages.prefills.mid(2), QStringList({value, value}));

        messages.answerNo();
        remove->click();
        QCOMPARE(messages.shown.last(), confirm);
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Confirmation);
        QCOMPARE(disk.count(table), 1);
        messages.answerYes();
        remove->click();
        QCOMPARE(disk.count(table), 0);

        // The grid's keys act on this panel's own list.
        messages.answerInput(value);
        QTest::keyClick(grid, Qt::Key_Insert);
        // The list was emptied just before, so numbering begins at 0001 again.
        QCOMPARE(disk.scalar(rowSql).toString(), "0001/" + value);
        messages.answerInput(changed);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(disk.scalar(rowSql).toString(), "0001/" + changed);
        messages.answerYes();
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), confirm);
        QCOMPARE(disk.count(table), 0);
        QCOMPARE(messages.unanswered, 0);
    }

    // The refused text comes back in the prompt to be corrected; nothing is stored meanwhile.
    void periodTakesWholeMonthsOnly()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        RecordingMessages messages;
        TFrmProgramInit screen;
        // The first answer is words instead of digits and is refused; the second waits for the
        // prompt that follows the refusal.
        messages.answerInput("석 달");
        messages.answerInput("3");
        screen.btnAdd3Click();
        // One click gives three messages: the prompt, the error and the prompt again. Only the two
        // prompts add to prefills.
        QCOMPARE(messages.shown.size(), 3);
        QVERIFY2(messages.shown[1].contains("숫자"), qPrintable(messages.shown[1]));
        QCOMPARE(messages.kinds[1], MessageBackend::Kind::Error);
        QCOMPARE(messages.prefills, QStringList({"", "석 달"}));
        ReaderConnection disk(dir.dataDir());
        QCOMPARE(disk.scalar("SELECT TimeCode || '/' || ProgramTime FROM ProramTime").toString(), "0001/3");
        QCOMPARE(disk.count("ProramTime"), 1);

        // The same refusal while editing, but this time the repeated prompt is cancelled. The
        // stored 3 must survive.
        messages.answerInput("여섯");
        messages.cancelInput();
        screen.btnEdit3Click();
        QCOMPARE(disk.scalar("SELECT ProgramTime FROM ProramTime").toInt(), 3);
        // A table left in its edit state would carry the abandoned change into whatever is done
        // with it next.
        QCOMPARE(dm->DbProgramTime->state(), DataTable::State::Browse);
    }

    // A single row with code 9999 makes the list count as full, although 0001 to 9998 are free:
    // gaps are not filled.
    void fullListIsRefusedBeforeThePrompt()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QVERIFY(dm->DbDaesang->append());
        QVERIFY(dm->DbDaesang->setValue("DaesangCode", "9999"));
        QVERIFY(dm->DbDaesang->post());
        RecordingMessages messages;
        TFrmProgramInit screen;
        // An answer is queued even though no prompt may appear. If the refusal came only after the
        // prompt, the answer would be taken and captions would hold one entry instead of none.
        messages.answerInput("노인");
        screen.btnAdd2Click();
        QCOMPARE(messages.captions.size(), 0);
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Warning});
        QVERIFY(messages.shown.last().contains("9999"));
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Daesang"), 1);
    }

    void entryArrowOrder()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The table is put into append before the form is built, so the boxes have an open record
        // behind them.
        QVERIFY(dm->DbProgram->append());
        TFrmProgramInPut f;
        showActive(&f);
        // Enter on a code box opens its pick list, so the order is walked with Down.
        const QStringList order{"ProgramName", "GubunCode", "DaesangCode", "TimeCode", "WeekCode", "Pay"};
        // Five steps from the first box give the six names. The boxes that show the picked names
        // are not in the list, so the arrows must pass over them.
        QCOMPARE(focusOrder(&f, order.first(), order.size() - 1, Qt::Key_Down), order);
    }

    // One long session at the catalogue whose parts depend on each other: program 0001 is entered
    // through the pick lists, a second entry is cancelled, 0002 is entered without picking, then
    // 0001 is edited without success and finally deleted.
    void catalogueByKeysAndPickLists()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Codes follow the order of adding, so 요가 becomes 0002 in its list and the period 3
        // becomes 0002 in its own. The expected texts further down rest on this order.
        addListCode(Attribute::Gubun, "헬스");
        addListCode(Attribute::Gubun, "요가");
        addListCode(Attribute::Daesang, "성인");
        addListCode(Attribute::Time, "1");
        addListCode(Attribute::Time, "3");
        addListCode(Attribute::Week, "매일");
        // Puts the classification list on 헬스, code 0001. The pick below moves down one row from
        // there to reach 0002.
        dm->DbGubun->first();
        RecordingMessages messages;
        TFrmProgram list;
        list.show();
        QCOMPARE(list.windowTitle(), "프로그램  구성");
        QCOMPARE(visibleTitles(list.DBGridProgram),
                 QStringList({"프로그램명", "금 액", "대상", "구분명", "요일", "기간"}));
        QStringList hints;
        for (QPushButton *b : {list.btnInsert, list.btnEdit, list.btnDelete, list.btnClose})
            hints << b->text() + ':' + b->toolTip();
        QCOMPARE(hints, QStringList({"추가:프로그램을 추가로 등록합니다.\n단축키 : INSERT",
                                     "수정:선택한  프로그램  내용를 수정합니다.\n단축키 :Enter",
                                     "삭제:선택된  프로그램을  삭제합니다.\n단축키 : DELETE ",
                                     "닫기:화면을 닫습니다.\n단축키:ESC"}));
        // With no program in the list, deleting and editing must pass without any message.
        QTest::keyClick(list.DBGridProgram, Qt::Key_Delete);
        QTest::keyClick(list.DBGridProgram, Qt::Key_Return);
        QVERIFY(messages.shown.isEmpty());

        // Registered before the key press that opens the form, since that call returns only after
        // the form has closed. For the same reason each handler in this test ends by closing its
        // form.
        onNextModal<TFrmProgramInPut>([](TFrmProgramInPut &f) {
            QCOMPARE(f.windowTitle(), "프로그램 [등록/수정]");
            QCOMPARE(f.edtProgramCode->text(), "0001");
            QVERIFY(f.edtProgramCode->isReadOnly());
            QVERIFY(f.edtGubun->isReadOnly() && f.edtProgramTime->isReadOnly());
            // Every box is named for a screen reader by the caption a person sees.
            QStringList names;
            for (const QLineEdit *box : f.findChildren<QLineEdit *>())
                names << box->accessibleName();
            QCOMPARE(names, QStringList({"프로그램 코드", "프로그램 이름", "프로그램 분류",
                                         "프로그램 분류 이름", "프로그램 대상", "프로그램 대상 이름",
                                         "프로그램 기간", "프로그램 기간 이름", "프로그램 요일",
                                         "프로그램 요일 이름", "프로그램 금액"}));
            f.edtProgramName->setText("요가 3개월");
            // Focus arrives through the event loop once the form is shown, so it is waited for
            // before the first key is sent.
            QTRY_COMPARE(QApplication::focusWidget(), f.edtProgramName);
            QTest::keyClick(f.edtProgramName, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.edtGubunCode);

            // Classification: moved down one row and picked with Enter.
            QTest::keyClick(f.edtGubunCode, Qt::Key_Return);
            DataGrid *gubun = f.pickList(Attribute::Gubun);
            QVERIFY(gubun->isVisible());
            QCOMPARE(QApplication::focusWidget(), gubun);
            QTest::keyClick(gubun, Qt::Key_Down);
            QTest::keyClick(gubun, Qt::Key_Return);
            QVERIFY(!gubun->isVisible());
            // One pick fills the code and the name together and moves on to the next code box.
            QCOMPARE(f.edtGubunCode->text() + f.edtGubun->text(), "0002요가");
            QCOMPARE(QApplication::focusWidget(), f.edtDaesangCode);

            // Target group: Esc copies nothing, then picked after all.
            QTest::keyClick(f.edtDaesangCode, Qt::Key_Return);
            DataGrid *daesang = f.pickList(Attribute::Daesang);
            QTest::keyClick(daesang, Qt::Key_Escape);
            // Esc must close the pick list alone. If the key also reached the form, the whole
            // entry would be lost.
            QVERIFY(!daesang->isVisible() && f.isVisible());
            QVERIFY(f.edtDaesangCode->text().isEmpty() && f.edtDaesang->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), f.edtDaesangCode);
            QTest::keyClick(f.edtDaesangCode, Qt::Key_Return);
            QTest::keyClick(daesang, Qt::Key_Return);
            QCOMPARE(f.edtDaesangCode->text() + f.edtDaesang->text(), "0001성인");
            QCOMPARE(QApplication::focusWidget(), f.edtTimeCode);

            // Period: the list opens on the code already in the box.
            f.edtTimeCode->setText("0002");
            QTest::keyClick(f.edtTimeCode, Qt::Key_Return);
            // Enter is pressed without moving, so the result shows where the list opened: the
            // second row gives 0002/3, the first would have given 0001/1. The keypad's Enter is a
            // different key code from Return and must pick as well.
            QTest::keyClick(f.pickList(Attribute::Time), Qt::Key_Enter, Qt::KeypadModifier);
            QCOMPARE(f.edtTimeCode->text() + '/' + f.edtProgramTime->text(), "0002/3");
            QCOMPARE(QApplication::focusWidget(), f.edtWeekCode);

            // Weekdays: a double-click picks too.
            QTest::keyClick(f.edtWeekCode, Qt::Key_Return);
            DataGrid *week = f.pickList(Attribute::Week);
            // The first row's last column. The rectangle is in viewport coordinates, so the mouse
            // events go to the viewport and not to the grid itself.
            const QRect cell = week->visualRect(week->model()->index(0, week->model()->columnCount() - 1));
            // As a real double-click arrives: a click, then the double-click event.
            QTest::mouseClick(week->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(week->viewport(), Qt::LeftButton, {}, cell.center());
            QCOMPARE(f.edtWeekCode->text() + f.edtWeek->text(), "0001매일");
            QCOMPARE(QApplication::focusWidget(), f.edtPay);

            // What the clerk types replaces the box's text, after a pick as after any other move.
            QCOMPARE(f.edtPay->text(), "0");
            QTest::keyClicks(f.edtPay, "1500000");
            QTest::keyClick(f.edtPay, Qt::Key_Up);
            QCOMPARE(QApplication::focusWidget(), f.edtWeekCode);
            f.edtPay->setFocus();
            // While the box has focus the amount stands without thousands separators.
            QCOMPARE(f.edtPay->text(), "1500000");
            // The digits must replace the old amount; typed behind it, they would give
            // 15000002500000.
            QTest::keyClicks(f.edtPay, "2500000");
            f.edtProgramName->setFocus();
            // Moving the focus away puts the separators in.
            QCOMPARE(f.edtPay->text(), "2,500,000");
            f.btnOk->click();
        });
        QTest::keyClick(list.DBGridProgram, Qt::Key_Insert);
        ReaderConnection disk(dir.dataDir());
        // One string covers the whole row, codes next to the names copied with them. The cast
        // prints the price as 2500000 even if it is stored as a floating-point number.
        QCOMPARE(
            disk.scalar(
                    "SELECT ProgramCode || '/' || ProgramName || '/' || GubunCode || Gubun || '/' || "
                    "DaesangCode || Daesang || '/' || TimeCode || '/' || ProgramTime || '/' || WeekCode || "
                    "Week || '/' || CAST(Pay AS INTEGER) FROM Program")
                .toString(),
            "0001/요가 3개월/0002요가/0001성인/0002/3/0001매일/2500000");

        onNextModal<TFrmProgramInPut>([](TFrmProgramInPut &f) {
            f.edtProgramName->setText("취소될 프로그램");
            f.btnCancel->click();
        });
        QTest::keyClick(list.DBGridProgram, Qt::Key_Insert);
        QCOMPARE(disk.count("Program"), 1);

        // Never picked: empty pairs and a period of 0; a code typed by hand is kept as typed.
        onNextModal<TFrmProgramInPut>([](TFrmProgramInPut &f) {
            // The cancelled entry before this one used up no code.
            QCOMPARE(f.edtProgramCode->text(), "0002");
            f.edtProgramName->setText("일일권");
            f.edtWeekCode->setText("77");
            f.btnOk->click();
        });
        list.btnInsert->click();
        QSqlQuery q = disk.exec("SELECT * FROM Program WHERE ProgramCode = '0002'");
        QVERIFY(q.next());
        QCOMPARE(q.value("WeekCode").toString(), "77");
        // Text columns may be empty or NULL here, since toString() gives an empty string for both.
        for (const char *field : {"Week", "GubunCode", "Gubun", "DaesangCode", "Daesang", "TimeCode"})
            QVERIFY2(q.value(field).toString().isEmpty(), field);
        QCOMPARE(q.value("ProgramTime").toString(), "0");
        QCOMPARE(q.value("Pay").toDouble(), 0.0);
        q.finish(); // an open statement would hold the reader on this snapshot

        // Edit: a refused price keeps the dialog open; the close box reverts.
        dm->DbProgram->first();
        onNextModal<TFrmProgramInPut>([&](TFrmProgramInPut &f) {
            QCOMPARE(f.edtProgramName->text(), "요가 3개월");
            QCOMPARE(f.edtPay->text(), "2,500,000");
            f.edtProgramName->setText("바뀐 이름");
            // A price in words is refused. The new name typed with it was valid, yet it must not
            // reach the table either, which the query after the dialog shows by finding the old
            // name and price.
            f.edtPay->setText("이백만");
            f.btnOkClick();
            QVERIFY(f.isVisible());
            QVERIFY2(messages.shown.last().contains("숫자"), qPrintable(messages.shown.last()));
            f.close();
        });
        QTest::keyClick(list.DBGridProgram, Qt::Key_Return);
        // Closing the form must end the edit, or the delete that follows would meet a table still
        // being edited.
        QCOMPARE(dm->DbProgram->state(), DataTable::State::Browse);
        QCOMPARE(
            disk.scalar("SELECT ProgramName || '/' || CAST(Pay AS INTEGER) FROM Program WHERE ProgramCode = "
                        "'0001'")
                .toString(),
            "요가 3개월/2500000");

        messages.answerNo();
        QTest::keyClick(list.DBGridProgram, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "선태된 프로그램이 삭제 됩니다.\r\r 삭제할까요?");
        QCOMPARE(disk.count("Program"), 2);
        messages.answerYes();
        QTest::keyClick(list.DBGridProgram, Qt::Key_Delete);
        // Just one row is left, so the query needs no condition; 0002 shows that the selected
        // program was the one deleted.
        QCOMPARE(disk.scalar("SELECT ProgramCode FROM Program").toString(), "0002");
        QTest::keyClick(list.DBGridProgram, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestProgramScreens)
#include "test_program_screens.moc"
