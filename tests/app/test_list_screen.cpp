/*
 * Sends key presses and button clicks to a ListScreen over the UserList table and checks which
 * action ran, which messages appeared and which rows are left on disk. A Fixture posts the named
 * rows into a fresh data folder and gives the list callbacks that only write to a log, so a test
 * sees what was reached without an entry screen opening. Messages land in a ScriptedMessages,
 * whose answer is set before the key is sent. The rows left are read over a separate connection,
 * so they are what was stored and not what the table object holds.
 */
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/ListScreen.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/Refusal.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace app;

namespace {
// Both texts are compared whole with the messages shown, so the list has to pass them on
// unaltered.
const QString Question = QStringLiteral("선택된 관리자가 삭제됩니다.");
const QString Refusal = QStringLiteral("지울 수 없는 관리자입니다.");

// A list of operators whose actions write down what reached them; "Lee" may not be removed.
struct Fixture
{
    explicit Fixture(const QStringList &names)
    {
        TDm *dm = dir.openDm();
        for (const QString &name : names) {
            QVERIFY(dm->DbUserList->append());
            QVERIFY(dm->DbUserList->setValue("dName", name));
            QVERIFY(dm->DbUserList->post());
        }
        // The list only calls back. The screen is passed as its parent and therefore deletes it,
        // so the fixture keeps a plain pointer.
        list = new ListScreen({.source = dm->DsUserList,
                               .fields = {"Level", "dName"},
                               .add = [this](QWidget *parent) { log << (parent == &screen ? "add" : "?"); },
                               .edit = [this](QWidget *) { log << "edit " + Dm->DbUserList->text("dName"); },
                               .removeQuestion = Question,
                               .mayRemove =
                                   [](QWidget *parent) {
                                       // The check reads the current row itself and shows its own
                                       // message before it returns false; the list then has
                                       // nothing more to ask.
                                       if (Dm->DbUserList->text("dName") != "Lee")
                                           return true;
                                       Msg::warning(parent, Refusal);
                                       return false;
                                   },
                               .search = [this] { log << "search"; }},
                              &screen);
    }
    // Ordered by Num, so that the result can be compared with a fixed list.
    QStringList names() const
    {
        const ReaderConnection disk(dir.dataDir());
        QStringList names;
        for (QSqlQuery q = disk.exec("SELECT dName FROM UserList ORDER BY Num"); q.next();)
            names << q.value(0).toString();
        return names;
    }

    // Declared first and so destroyed last: the screen and its list are gone before the data
    // folder is.
    TestAppDir dir;
    QDialog screen;
    ListScreen *list = nullptr;
    QStringList log;
};
} // namespace

class TestListScreen : public QObject
{
    Q_OBJECT
private slots:
    // Each row names the rows to post, the one to stand on, the key, the scripted answer, and then
    // the expected log, messages and rows on disk.
    void keys_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("answer"); // "yes", "no" or "" for none scripted
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("left");
        const QStringList both{"Kim", "Lee"}, none;
        const int insert = Qt::Key_Insert, enter = Qt::Key_Return, remove = Qt::Key_Delete;
        QTest::newRow("Insert adds") << both << "Kim" << insert << false << "" << QStringList{"add"} << none
                                     << both;
        QTest::newRow("Insert adds to an empty list")
            << none << "" << insert << false << "" << QStringList{"add"} << none << none;
        QTest::newRow("Enter edits the current row")
            << both << "Lee" << enter << false << "" << QStringList{"edit Lee"} << none << both;
        // The keypad sends Key_Enter with a modifier, not Key_Return, so it needs a case of its
        // own.
        QTest::newRow("keypad Enter edits")
            << both << "Kim" << int(Qt::Key_Enter) << true << "" << QStringList{"edit Kim"} << none << both;
        // The edit callback reads the current row, so it must not be reached when there is none.
        QTest::newRow("Enter on an empty list does nothing")
            << none << "" << enter << false << "" << none << none << none;
        QTest::newRow("Space searches")
            << both << "Kim" << int(Qt::Key_Space) << false << "" << QStringList{"search"} << none << both;
        QTest::newRow("Delete asks; No keeps the row")
            << both << "Kim" << remove << false << "no" << none << QStringList{Question} << both;
        QTest::newRow("Delete asks; Yes removes the row") << both << "Kim" << remove << false << "yes" << none
                                                          << QStringList{Question} << QStringList{"Lee"};
        QTest::newRow("Delete on an empty list asks nothing")
            << none << "" << remove << false << "yes" << none << none << none;
        // "yes" is scripted on purpose: had the question been asked, Lee would be gone from the
        // rows left.
        QTest::newRow("a row that may not go is refused before the question")
            << both << "Lee" << remove << false << "yes" << none << QStringList{Refusal} << both;
    }
    void keys()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, current);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, answer);
        Fixture f(rows);
        ScriptedMessages messages;
        if (answer == "yes")
            messages.answerYes();
        else if (answer == "no")
            messages.answerNo();
        if (!current.isEmpty())
            QVERIFY(Dm->DbUserList->locate("dName", current));
        // The screen must be up for the last check, that the key did not close it, to mean
        // anything.
        f.screen.show();
        QTest::keyClick(f.list->grid(), Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QTEST(f.log, "log");
        QTEST(messages.shown, "shown");
        QTEST(f.names(), "left");
        QVERIFY(f.screen.isVisible());
    }

    // The row must survive a delete that the database turns down after the user has said yes.
    void failedDeleteShowsTheError()
    {
        Fixture f({"Kim"});
        // Set after the fixture has posted Kim; from here on a DELETE on UserList fails with this
        // text.
        QVERIFY(refuseWrites(Dm->Database, "keep", "DELETE", "UserList", "지울 수 없는 행"));
        ScriptedMessages messages;
        messages.answerYes();
        f.list->remove();
        // The question comes first and the error second. A wrong count ends the test here, before
        // index 1 is read.
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY2(messages.shown[1].contains("지울 수 없는 행"), qPrintable(messages.shown[1]));
        QCOMPARE(messages.kinds[1], MessageBackend::Kind::Error);
        QCOMPARE(f.names(), QStringList{"Kim"});
    }

    void gridButtonsAndEsc()
    {
        Fixture f({"Kim"});
        QPushButton *add =
            f.list->addButton("추가", "사용자를 추가 합니다.\r\n단축키 : INSERT", [&] { f.list->add(); });
        QPushButton *close = f.list->addButton("닫기", "", [&] { f.screen.reject(); });
        showActive(&f.screen);
        // The titles follow the order of the fields given to the list: Level, then dName.
        QCOMPARE(visibleTitles(f.list->grid()), QStringList({"권한", "성명"}));
        QCOMPARE(QApplication::focusWidget(), f.list->grid());
        // The carriage return is dropped from the tip and the line feed stays.
        QCOMPARE(add->toolTip(), "사용자를 추가 합니다.\n단축키 : INSERT");
        // A button that took the focus on a click would take the keys away from the grid; the
        // check after the click below relies on this.
        QCOMPARE(add->focusPolicy(), Qt::NoFocus);
        QVERIFY(add->x() < close->x());
        add->click();
        QCOMPARE(f.log, QStringList{"add"});
        QCOMPARE(QApplication::focusWidget(), f.list->grid());
        QTest::keyClick(f.list->grid(), Qt::Key_Escape);
        QVERIFY(!f.screen.isVisible());
        QCOMPARE(f.screen.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestListScreen)
#include "test_list_screen.moc"
