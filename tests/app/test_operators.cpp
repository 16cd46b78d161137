/*
 * Follows operator accounts from the password hash up to the screens: seeding the first operator,
 * logging in, the rules for adding, editing, deleting and naming, and the login, list and entry
 * screens that apply them. Tests that need data open their own TestAppDir and work through its
 * DbUserList, then confirm the outcome with checkLogin() or a ReaderConnection. The entry screen
 * works on the current record, so append() or edit() comes before it is created. Modal screens run
 * through whileOpen(), ScriptedMessages records what they tell the user, and session() holds the
 * logon that the list screen obeys.
 */
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/TFrmLogIn.h"
#include "app/ui/TFrmUserInput.h"
#include "app/ui/TFrmUserList.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;

namespace {
// Expected when a restricted operator tries to delete or to add. The text is compared whole, line
// breaks included.
const QString NoPermission = "사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다.";

// Leaves the new row current, which operatorEntry() relies on when it calls edit() straight
// afterwards. A failed QVERIFY here returns from this helper only; the test is marked failed, but
// the caller carries on.
void addOperator(DataTable *users, const QString &name, const QString &level, const QString &password)
{
    QVERIFY(users->append());
    QVERIFY(users->setValue("dName", name));
    QVERIFY(users->setValue("Level", level));
    QVERIFY(users->setValue("Passwd", hashPassword(password)));
    QVERIFY(users->post());
}

// Runs a modal screen and acts on it once it is up; the action closes it.
template <class Screen, class Action> void whileOpen(Screen &screen, Action action)
{
    // The timer is set before exec() because exec() blocks; it fires once the dialog's event loop
    // is running. Capturing by reference works since this frame lives until exec() returns. The
    // action has to close the screen on its last step, or exec() does not return.
    QTimer::singleShot(0, &screen, [&] { action(screen); });
    screen.exec();
}
} // namespace

class TestOperators : public QObject
{
    Q_OBJECT
private slots:
    void passwordsAreSaltedHashes()
    {
        // The same password hashed twice must differ, because each hash carries its own random
        // salt. Hashes therefore cannot be compared with each other; verifyPassword() has to do
        // the check.
        const QString a = hashPassword("1234"), b = hashPassword("1234");
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a != b);
        QVERIFY(!a.contains("1234"));
        QVERIFY(verifyPassword(a, "1234"));
        QVERIFY(!verifyPassword(a, "1235"));
        QVERIFY(!verifyPassword(a, ""));
        QVERIFY(verifyPassword("", ""));
        QVERIFY(!verifyPassword("", "1234"));
        QVERIFY(hashPassword("").isEmpty());
    }

    void firstRunOperatorAndLogin()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QString error;
        QVERIFY(ensureFirstOperator(dm->DbUserList, &error));
        QVERIFY(!ensureFirstOperator(dm->DbUserList, &error)); // only while the list is empty
        QCOMPARE(dm->DbUserList->recordCount(), 1);
        QCOMPARE(dm->DbUserList->text("dName"), "마스터");
        QCOMPARE(dm->DbUserList->text("Level"), "제한없음");
        addOperator(dm->DbUserList, "Kim", "기능제한", "abc");
        QString level;
        // With no setting in the ini file, the first operator's password is 1234.
        QCOMPARE(checkLogin(TDm::ConnectionName, "마스터", "1234", &level), LoginResult::Ok);
        QCOMPARE(level, "제한없음");
        // Names match in any letter case, so KIM finds Kim, while passwords do not: ABC fails
        // below where abc passes here.
        QCOMPARE(checkLogin(TDm::ConnectionName, "KIM", "abc", &level), LoginResult::Ok);
        QCOMPARE(level, "기능제한");
        QCOMPARE(checkLogin(TDm::ConnectionName, "kim", "ABC", &level), LoginResult::WrongPassword);
        // A name that is not in the list gets its own result, apart from a wrong password; the
        // login dialog shows a different text for each.
        QCOMPARE(checkLogin(TDm::ConnectionName, "Lee", "abc", &level), LoginResult::UnknownUser);
    }

    void initialPasswordIsAnInstallationSetting()
    {
        TestAppDir dir;
        // Written before openDm(), so the setting is in place whichever later step reads it.
        dir.writeFile("Kinetrum.ini", "[Install]\nInitialPassword=7391\n");
        TDm *dm = dir.openDm();
        QString error, level;
        QVERIFY(ensureFirstOperator(dm->DbUserList, &error));
        QCOMPARE(checkLogin(TDm::ConnectionName, "마스터", "7391", &level), LoginResult::Ok);
        ReaderConnection other(dir.dataDir());
        // Read from the database itself, to show that the initial password is not stored in plain
        // digits.
        QVERIFY(!other.scalar("SELECT Passwd FROM UserList").toString().contains("7391"));
    }

    void loginDialog()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Set to 1 so that the check after the constructor proves something: merely creating the
        // dialog ends the earlier logon.
        session().LogonOk = 1;
        TFrmLogIn login;
        QCOMPARE(session().LogonOk, 0);
        whileOpen(login, [](TFrmLogIn &f) {
            // No operator was added by this test, so the dialog itself has set up the first one,
            // and it shows the initial password on its button.
            QCOMPARE(f.btnLogin->text(), "로그인(초기암호:1234)");
            QCOMPARE(f.edtUser->currentText(), "마스터");
            f.edtPasswd->setText("9999");
            QTest::keyClick(f.edtPasswd, Qt::Key_Return);
            // Failures are reported in the button's caption and the dialog stays open for another
            // try, with the password box cleared.
            QCOMPARE(f.btnLogin->text(), "비밀번호가 틀립니다.");
            QVERIFY(f.edtPasswd->text().isEmpty());
            f.edtUser->setEditText("누구");
            // The password box is still empty from the failed try, yet the answer is about the
            // name: an unknown user is reported before any password is judged.
            f.btnLoginClick();
            QCOMPARE(f.btnLogin->text(), "등록되지 않은 사용자.");
            f.edtUser->setEditText("마스터");
            f.edtPasswd->setText("1234");
            // Return in the password box logs in and closes the dialog, which lets exec() return.
            QTest::keyClick(f.edtPasswd, Qt::Key_Return);
        });
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(session().LogonOk, 1);
        QCOMPARE(session().LogonName, "마스터");
        QCOMPARE(session().LogonLevel, "제한없음");

        addOperator(dm->DbUserList, "Kim", "기능제한", "abc");
        TFrmLogIn again;
        whileOpen(again, [](TFrmLogIn &f) {
            QCOMPARE(f.btnLogin->text(), "로그인"); // no first run any more
            QCOMPARE(f.edtUser->count(), 2);
            f.edtUser->setEditText("kIM");
            f.edtPasswd->setText("abc");
            f.btnLoginClick();
        });
        QCOMPARE(session().LogonName, "kIM"); // as typed
        QCOMPARE(session().LogonLevel, "기능제한");

        TFrmLogIn cancelled;
        // LogonOk was 1 after the login above, so the 0 below shows that a cancelled dialog leaves
        // nobody logged on.
        whileOpen(cancelled, [](TFrmLogIn &f) { f.btnCancel->click(); });
        QCOMPARE(session().LogonOk, 0);
    }

    void listRules_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("mayAdd");
        QTest::addColumn<bool>("mayEdit");
        QTest::addColumn<bool>("nameEnabled");
        QTest::addColumn<bool>("levelEnabled");
        QTest::addColumn<int>("deleteVerdict");
        // The verdicts are held as int to fit the column type; the test casts the rule's result
        // the same way.
        const int ask = int(DeleteVerdict::Ask), master = int(DeleteVerdict::RefuseMaster),
                  refuse = int(DeleteVerdict::RefuseLevel);
        // Even an unrestricted operator can only change the master's other data: name and level
        // are locked, and deleting is refused.
        QTest::newRow("unrestricted, master") << "제한없음"
                                              << "마스터" << true << true << false << false << master;
        QTest::newRow("unrestricted, other") << "제한없음"
                                             << "Kim" << true << true << true << true << ask;
        // The test always asks on behalf of Lee, so this is the operator's own row: it may be
        // edited, but the level is locked, so that restricted operators cannot raise their own
        // rights.
        QTest::newRow("restricted, own row") << "기능제한"
                                             << "Lee" << false << true << true << false << refuse;
        // Both enabled flags are true although editing is refused, so they mean something only
        // once allowed has been checked.
        QTest::newRow("restricted, other row") << "기능제한"
                                               << "Kim" << false << false << true << true << refuse;
        // Deleting the master gives the master verdict at this level too, so the name is tested
        // before the level.
        QTest::newRow("restricted, master") << "기능제한"
                                            << "마스터" << false << false << true << true << master;
        QTest::newRow("unknown level is restricted") << ""
                                                     << "Kim" << false << false << true << true << refuse;
    }
    void listRules()
    {
        QFETCH(QString, level);
        QFETCH(QString, row);
        // A refusal is returned as message text, so an empty string means permission.
        QTEST(addOperatorRefusal(level).isEmpty(), "mayAdd");
        const OperatorEdit edit = editOperatorRule(level, "Lee", row);
        QTEST(edit.allowed, "mayEdit");
        QTEST(edit.nameEnabled, "nameEnabled");
        QTEST(edit.levelEnabled, "levelEnabled");
        QTEST(int(deleteOperatorRule(level, row)), "deleteVerdict");
    }

    void masterNameIsKeptForTheMaster_data()
    {
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("new row as master") << ""
                                           << "마스터" << false;
        QTest::newRow("renamed to master") << "Kim"
                                           << "마스터" << false;
        // Blanks around the name are ignored in the comparison; otherwise a lookalike of the
        // master could be saved.
        QTest::newRow("with blanks around") << "Kim"
                                            << " 마스터 " << false;
        // Allowed because the stored name already is the master's, which lets that record be saved
        // again.
        QTest::newRow("the master itself") << "마스터"
                                           << "마스터" << true;
        // Only the whole name is reserved, not names that contain it.
        QTest::newRow("a name containing it") << "Kim"
                                              << "마스터2" << true;
        QTest::newRow("an ordinary name") << ""
                                          << "Park" << true;
    }
    void masterNameIsKeptForTheMaster()
    {
        QFETCH(QString, storedName);
        QFETCH(QString, newName);
        QTEST(operatorNameRefusal(storedName, newName).isEmpty(), "allowed");
    }

    void secondMasterIsRefusedOnTheEntry()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        DataTable *users = dm->DbUserList;
        QString error;
        QVERIFY(ensureFirstOperator(users, &error));
        addOperator(users, "Kim", "기능제한", "abc");
        ReaderConnection other(dir.dataDir());
        // Reads through the second connection, so it lists the rows that were really posted and
        // not a pending append or edit.
        auto names = [&] {
            QStringList all;
            for (QSqlQuery q = other.exec("SELECT dName FROM UserList ORDER BY Num"); q.next();)
                all << q.value(0).toString();
            return all.join(',');
        };

        users->append();
        TFrmUserInput added;
        whileOpen(added, [&](TFrmUserInput &f) {
            f.edtName->setText("마스터");
            f.btnOkClick();
            // A refused OK leaves the screen open, so Cancel has to end it before whileOpen() can
            // return.
            QVERIFY(f.isVisible());
            QVERIFY(messages.shown.last().contains("마스터"));
            f.btnCancel->click();
        });
        // The cancelled append may leave another row current, so Kim is looked up before editing.
        users->locate("dName", "Kim");
        users->edit();
        TFrmUserInput renamed;
        whileOpen(renamed, [&](TFrmUserInput &f) {
            f.edtName->setText("마스터");
            f.btnOkClick();
            QVERIFY(f.isVisible());
            f.btnCancel->click();
        });
        // One message for each refusal. The count is checked again at the end, where it must still
        // be 2, because saving the master under its own name is not refused.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(names(), "마스터,Kim");

        // The master was added first and is the first row, so this edit changes the master's
        // password.
        users->first();
        users->edit();
        TFrmUserInput master;
        whileOpen(master, [](TFrmUserInput &f) {
            f.edtPasswd->setText("5678");
            f.edtConfirm->setText("5678");
            f.btnOkClick();
        });
        QString level;
        QCOMPARE(checkLogin(TDm::ConnectionName, "마스터", "5678", &level), LoginResult::Ok);
        QCOMPARE(messages.shown.size(), 2);
    }

    void operatorListByKeys()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QString error;
        ensureFirstOperator(dm->DbUserList, &error);
        addOperator(dm->DbUserList, "Kim", "기능제한", "abc");
        ScriptedMessages messages;
        logOn("Kim", "기능제한");
        TFrmUserList list;
        list.show();
        // The test moves the table instead of the grid: the keys act on the table's current
        // record.
        dm->DbUserList->first(); // 마스터
        QTest::keyClick(list.DBGridUser, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "마스터 관리자는  삭제 할 수 없습니다.");
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        // This is Kim's own row. Editing it would be allowed, but deleting needs the unrestricted
        // level.
        dm->DbUserList->next();
        QTest::keyClick(list.DBGridUser, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), NoPermission);
        QTest::keyClick(list.DBGridUser, Qt::Key_Insert);
        QCOMPARE(messages.shown.last(), NoPermission);
        dm->DbUserList->first();
        // Return asks to edit. The current row is the master's and not Kim's, so the refusal names
        // the own-record rule.
        QTest::keyClick(list.DBGridUser, Qt::Key_Return);
        QCOMPARE(messages.shown.last(), "사용할 권한이 없습니다.\r\r본인의 정보만 수정이 가능합니다.");
        QCOMPARE(dm->DbUserList->recordCount(), 2);

        // The list stays open while the logon changes, and the same keys now get other answers, so
        // the rights are looked up at each key press and not when the screen is created.
        logOn("마스터", "제한없음");
        dm->DbUserList->locate("dName", "Kim");
        // The answer is set before the key press because the question is put and answered inside
        // keyClick().
        messages.answerNo();
        QTest::keyClick(list.DBGridUser, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "선택된 관리자가 삭제됩니다.\r\r관리자를 삭제할까요?");
        QCOMPARE(dm->DbUserList->recordCount(), 2);
        messages.answerYes();
        QTest::keyClick(list.DBGridUser, Qt::Key_Delete);
        QCOMPARE(dm->DbUserList->recordCount(), 1);
        QTest::keyClick(list.DBGridUser, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }

    void operatorEntry()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        DataTable *users = dm->DbUserList;
        addOperator(users, "Kim", "기능제한", "abc");
        // Kept from before the edit. A fresh hash of the same password would differ through its
        // salt, so an equal string proves that the field was not rewritten.
        const QString oldHash = users->text("Passwd");

        users->edit();
        TFrmUserInput keep;
        whileOpen(keep, [](TFrmUserInput &f) {
            QCOMPARE(f.edtName->text(), "Kim");
            QCOMPARE(f.cbLevel->currentText(), "기능제한");
            f.cbLevel->setCurrentText("제한없음");
            f.btnOkClick();
        });
        QCOMPARE(users->text("Passwd"), oldHash); // both boxes empty: the password stays
        QCOMPARE(users->text("Level"), "제한없음");

        users->edit();
        TFrmUserInput mismatch;
        whileOpen(mismatch, [&](TFrmUserInput &f) {
            // Filling only the confirmation is enough for a mismatch, so an empty password box is
            // taken as "no change" only if both are empty.
            f.edtConfirm->setText("new");
            f.btnOkClick();
            QCOMPARE(messages.shown.last(), "비밀번호가  일치 하지 않습니다.");
            QVERIFY(f.isVisible());
            // A change made just before Cancel: the table must return to Browse with the name
            // still Kim, so nothing typed reaches the record.
            f.edtName->setText("Changed");
            f.btnCancel->click();
        });
        QCOMPARE(users->state(), DataTable::State::Browse);
        QCOMPARE(users->text("dName"), "Kim");

        users->edit();
        TFrmUserInput change;
        whileOpen(change, [](TFrmUserInput &f) {
            QCOMPARE(f.edtPasswd->maxLength(), 10);
            f.edtPasswd->setText("new");
            f.edtConfirm->setText("new");
            f.btnOkClick();
        });
        QString level;
        QCOMPARE(checkLogin(TDm::ConnectionName, "Kim", "new", &level), LoginResult::Ok);

        users->append();
        TFrmUserInput added;
        whileOpen(added, [](TFrmUserInput &f) {
            QCOMPARE(f.cbLevel->currentText(), "기능제한"); // a new operator starts restricted
            f.edtName->setText("Park");
            f.btnOkClick();
        });
        // Kim and Park. No first operator was set up here, and the cancelled edits added no row.
        QCOMPARE(users->recordCount(), 2);
        QCOMPARE(checkLogin(TDm::ConnectionName, "Park", "", &level), LoginResult::Ok);
        QCOMPARE(level, "기능제한");

        // A stored empty level keeps its meaning, but is never saved again.
        addOperator(users, "Choi", "", "abc");
        users->edit();
        TFrmUserInput blank;
        whileOpen(blank, [&](TFrmUserInput &f) {
            QCOMPARE(f.cbLevel->currentText(), "");
            f.btnOkClick();
            QVERIFY(f.isVisible());
            QCOMPARE(messages.shown.last(),
                     "사용권한을 선택하세요.\r\r\"제한없음\" 또는 \"기능제한\" 가운데 하나입니다.");
            f.btnCancel->click();
        });
        // coalesce() turns a null level into an empty text, so the check holds whichever of the
        // two is stored. A fresh connection shows that the refused OK wrote nothing.
        QCOMPARE(ReaderConnection(dir.dataDir())
                     .scalar("SELECT coalesce(Level, '') FROM UserList WHERE dName = 'Choi'")
                     .toString(),
                 "");
    }
};

QTEST_MAIN(TestOperators)
#include "test_operators.moc"
