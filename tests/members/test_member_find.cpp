/*
 * Tests the member search dialog, both opened from the member screen with the space key and used
 * on its own. Each test builds a three-member database, sets the cursor to the last member and
 * types into the dialog through a shared helper. The results are read from three places: the
 * dialog's widgets, the cursor and index of DbGomast, and the settings file where the last search
 * criterion is kept.
 */
#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "members/ui/TFrmCustomer.h"
#include "members/ui/TFrmGoFind.h"
#include "tests/support/Logon.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// QVERIFY2 leaves only this helper when the statement fails; the test is marked as failed, but its
// caller carries on.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Three members, the screen on the last one by name order.
TDm *openClub(TestAppDir &dir)
{
    // ReadEnd is the width to which typed numbers are padded, 5 here. The rows are written by
    // plain SQL, which the open tables do not notice, so they are refreshed before the cursor is
    // moved.
    TDm *dm = dir.openDm();
    exec(dm->Database, "UPDATE Setup SET ReadEnd = 5");
    exec(dm->Database, "INSERT INTO Gomast (Gono, Name, HandPhone) VALUES ('00012', 'Kim', '010-1111'), "
                       "('00013', 'Lee', '011-2222'), ('00014', 'Park', '010-3333')");
    for (DataTable *t : dm->tables())
        t->refresh();
    dm->DbGomast->setIndexName("IName");
    dm->DbGomast->moveTo(dm->DbGomast->recordCount() - 1);
    return dm;
}

// The criterion is a button id of rgFind; the tests use 1 for the mobile phone and 3 for the
// member number. Return in the text field starts the search.
void search(TFrmGoFind &find, int criterion, const QString &text)
{
    find.rgFind->button(criterion)->click();
    QTest::keyClicks(find.edtFind, text);
    QTest::keyClick(find.edtFind, Qt::Key_Return);
}
} // namespace

class TestMemberFind : public QObject
{
    Q_OBJECT
private slots:
    void init() { logOn("Kim", Level::Unrestricted); }

    void spaceFindsByMobileAndChooses()
    {
        TestAppDir dir;
        TDm *dm = openClub(dir);
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        screen.DBGridCust->setFocus();
        onNextModal<TFrmGoFind>([](TFrmGoFind &find) {
            QCOMPARE(find.rgFind->checkedId(), 0);
            QCOMPARE(find.focusWidget(), find.edtFind);
            // "010" matches Kim and Park, hence two rows. The search empties the field and moves
            // the focus to the grid, so Down and Return can choose the second row, Park with
            // 00014.
            search(find, 1, "010");
            QCOMPARE(find.edtFind->text(), QString());
            QCOMPARE(find.DBGrid->model()->rowCount(), 2);
            QCOMPARE(find.focusWidget(), find.DBGrid);
            QTest::keyClick(find.DBGrid, Qt::Key_Down);
            QTest::keyClick(find.DBGrid, Qt::Key_Return);
            QVERIFY(!find.isVisible());
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_Space);
        QCOMPARE(dm->DbGomast->text("Gono"), "00014");
        // openClub had set IName, so IGono here shows that choosing a member switches the table to
        // number order.
        QCOMPARE(dm->DbGomast->indexName(), "IGono");
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("GoFind", "0"), "1");
        QVERIFY(messages.shown.isEmpty());
    }

    // Only the first row finds somebody: "12" is padded to 00012. The others must leave the cursor
    // on 00014, where openClub put it, and blanks must do so without a message.
    void byNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: found
        QTest::addColumn<QString>("current");
        QTest::newRow("12 is 00012") << "12"
                                     << ""
                                     << "00012";
        QTest::newRow("not a number") << "1a"
                                      << "고객번호를 잘못 입력하였습니다."
                                      << "00014";
        QTest::newRow("no such member") << "99"
                                        << "행당고객번호가 없습니다."
                                        << "00014";
        QTest::newRow("blanks do nothing") << "   "
                                           << ""
                                           << "00014";
    }
    void byNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, current);
        TestAppDir dir;
        TDm *dm = openClub(dir);
        ScriptedMessages messages;
        TFrmGoFind find;
        showActive(&find);
        search(find, 3, typed);
        QCOMPARE(messages.shown, message.isEmpty() ? QStringList() : QStringList{message});
        // The dialog closes itself on a hit and stays open after a refusal or blanks.
        QCOMPARE(find.isVisible(), current != "00012");
        QCOMPARE(dm->DbGomast->text("Gono"), current);
        // Closing the dialog stores the criterion, so 3 is expected after a miss as well as after
        // a hit.
        find.reject();
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("GoFind", "0"), "3");
    }
};

QTEST_MAIN(TestMemberFind)
#include "test_member_find.moc"
