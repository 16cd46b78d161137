/*
 * Tests the main window together with the dialogs opened from it: what each access level may use,
 * how the report menu is laid out, what happens on activation, closing and logging off, and how
 * the setup and about forms behave. Tests that need data open their own data directory and log an
 * operator on through the shared session. The date is fixed for each test, so that rules about the
 * last run day can be checked. Rows changed by direct SQL are followed by a table refresh where
 * the window or a form is to see them.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmLogIn.h"
#include "app/ui/TFrmSetup.h"
#include "app/ui/TFrmUser.h"
#include "app/ui/TFrmUserInput.h"
#include "shell/TFrmMain.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;
using namespace shell;

// The session and the fixed clock are shared by the whole process and outlive a single test. A
// test that depends on who is logged on therefore sets this itself and does not rely on the test
// before it.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row. With the clock at 2024-03-15, a last
    // run of 2024-03-14 counts as the day before.
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0))); }
    // Also runs after a failed test, so the fixed time does not leak into code that runs later.
    void cleanup() { Clock::clearFixed(); }

    // Applies three levels in turn. The order matters: the unknown level comes while the items are
    // disabled, so that leaving them unchanged can be told apart from opening them. ApplyLevel has
    // to follow each logOn before the menu and the status panels are checked.
    void levelDecidesTheRestrictedItems()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmMain main;
        const QStringList restricted{"menuSetup",       "menuReports",        "menuProgram",
                                     "menuAccount",     "menuImport",         "menuExport",
                                     "menuBackup",      "menuRestore",        "menuDataRebuild",
                                     "menuVisitDelete", "menuRegistryDelete", "menuTicketDelete",
                                     "menuSalesDelete", "menuCustSalesDelete"};
        logOn("Kim", "기능제한");
        main.ApplyLevel();
        for (const QString &name : restricted)
            QVERIFY2(!main.menuItem(name)->isEnabled(), qPrintable(name));
        QCOMPARE(main.statusPanel(1)->text(), "Kim");
        QCOMPARE(main.statusPanel(3)->text(), "기능제한");
        logOn("Lee", "뭔가다른값");
        main.ApplyLevel();
        QVERIFY(!main.menuItem("menuSetup")->isEnabled()); // unknown level: unchanged
        logOn("마스터", "제한없음");
        main.ApplyLevel();
        for (const QString &name : restricted)
            QVERIFY2(main.menuItem(name)->isEnabled(), qPrintable(name));
        // None of these is in the restricted list. They are checked under the full level only.
        for (const char *name :
             {"menuCustlist", "menuPaySum", "menuDashboard", "menuLogOff", "menuQuit", "menuCustomer",
              "menuUserList", "menuUser", "menuAbout", "menuBirthDayCalcu", "menuProgramInit", "menuDamdang",
              "menuTicket", "menuHelp", "menuUpdate", "menuDownload", "menuZipcodeDownload"})
            QVERIFY2(main.menuItem(name)->isEnabled(), name);
        QCOMPARE(main.menuItem("menuQuit")->text(), "종  료");
        QCOMPARE(main.menuItem("menuCouponeList")->text(), "기간 쿠폰  등록 현황");
    }

    // The screens closed to "기능제한" refuse it however they are opened, not only from the menu.
    void restrictedScreensRefuseOnEveryPath()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmMain main;
        // ApplyLevel is not called here, so a disabled menu item cannot be what stops the screen;
        // the refusal has to come from the opener itself.
        logOn("Kim", "기능제한");
        ScriptedMessages messages;
        bool opened = false;
        QTimer watch;
        // A screen that opened in spite of the level would run its own event loop and hold up the
        // opener call. The timer still fires inside that loop, notes the window and closes it, so
        // the test fails with the item's name instead of hanging.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget *window = QApplication::activeModalWidget()) {
                opened = true;
                window->close();
            }
        });
        watch.start(10);
        for (const char *name :
             {"menuSetup", "menuProgram", "menuAccount", "menuImport", "menuExport", "menuBackup",
              "menuRestore", "menuDataRebuild", "menuVisitDelete", "menuRegistryDelete", "menuTicketDelete",
              "menuSalesDelete", "menuCustSalesDelete"}) {
            // Emptied for each item, so that the comparison below demands exactly one message per
            // opener.
            messages.shown.clear();
            main.screens().opener(name)(&main);
            QVERIFY2(!opened, name);
            QCOMPARE(messages.shown, QStringList{"사용할 권한이 없습니다."});
        }
    }

    void reportMenuFollowsTheCatalogue()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmMain main;
        // Each group's items with "-" for a separator, the groups as "[caption]".
        const auto texts = [](const QMenu *menu) {
            QStringList items;
            for (const QAction *action : menu->actions())
                items << (action->isSeparator() ? "-"
                          : action->menu()      ? '[' + action->text() + ']'
                                                : action->text());
            return items;
        };
        // An item's parent is the menu it was created in. Each menu is reached this way from an
        // item known to be in it.
        const QMenu *top = qobject_cast<QMenu *>(main.menuItem("menuPaySum")->parent());
        QCOMPARE(texts(top), (QStringList{"[회원 관련]", "[프로그램 관련]", "[판매 관련]", "[방문 관련]",
                                          "[라카 관련]", "-", "일별 매출 합계", "-", "경영 현황"}));
        QCOMPARE(texts(qobject_cast<QMenu *>(main.menuItem("menuCustlist")->parent())),
                 (QStringList{"회원등록 현황", "미수회원 현황", "3일이상 미방문 고객", "기간 생일 회원 검색",
                              "기간 만료 회원 검색", "-", "회원별 기간 판매 합계", "회원별 기간 등록 합계",
                              "홀딩 회원 현황"}));
        QCOMPARE(texts(qobject_cast<QMenu *>(main.menuItem("menuProgitemsList")->parent())),
                 (QStringList{"프로그램 현황", "기간 프로그램 등록 현황", "기간 쿠폰  등록 현황", "-",
                              "프로그램별  등록회원 현황", "-", "일별 프로그램 등록 합계",
                              "월별 프로그램 등록 합계", "프로그램별 등록 합계"}));
    }

    // Starts with the full level applied, so the disabled setup item at the end can only come from
    // the new login.
    void logOffAsAnotherOperator()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QString error;
        ensureFirstOperator(dm->DbUserList, &error);
        dm->DbUserList->append();
        // Kim gets a name and a level but no password, which is why the login handler below fills
        // in only the name.
        dm->DbUserList->setValue("dName", "Kim");
        dm->DbUserList->setValue("Level", "기능제한");
        QVERIFY(dm->DbUserList->post());
        TFrmMain main;
        logOn("마스터", "제한없음");
        main.ApplyLevel();
        onNextModal<TFrmLogIn>([](TFrmLogIn &login) {
            login.edtUser->setEditText("Kim");
            login.btnLoginClick();
        });
        main.menuItem("menuLogOff")->trigger();
        // The test does not call ApplyLevel after the log-off, so the menu command itself must
        // have applied the new operator's level.
        QCOMPARE(main.statusPanel(1)->text(), "Kim");
        QCOMPARE(main.statusPanel(3)->text(), "기능제한");
        QVERIFY(!main.menuItem("menuSetup")->isEnabled());
    }

    // Follows the daily refresh across two runs on the same day. The Status column of the single
    // Gomast row is the marker: it is set to NULL, and a value of True afterwards means that the
    // refresh ran again.
    void activationShowsSellerVersionAndRefreshesOncePerDay()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Status panel 5 joins the two values with Tel: in between, giving 한빛스포츠Tel:02-123-4567.
        dir.writeFile("SaleInfo.ini", "[SalesInfo]\nName=한빛스포츠\nTel=02-123-4567\n");
        QSqlQuery q(dm->Database);
        QVERIFY(q.exec("INSERT INTO Gomast (Gono, Gubun, Jancount) VALUES ('00001', '쿠폰회원', 3)"));
        QVERIFY(q.exec("INSERT INTO \"user\" (Sangho) VALUES ('한빛 휘트니스')"));
        // The rows were inserted past the table objects, which must be reloaded to see them.
        dm->DbGomast->refresh();
        dm->DbUser->refresh();
        IniFile lastRun(AppFolders::settingsPath());
        // The day before the fixed date, so the refresh is due. It must be saved before
        // FormActivate, which works from the file and not from this object.
        lastRun.writeString("LastExec", "0", "2024-03-14");
        QVERIFY(lastRun.save());
        TFrmMain main;
        logOn("마스터", "제한없음");
        main.FormActivate();
        QCOMPARE(main.windowTitle(), "한빛 휘트니스");
        QCOMPARE(main.statusPanel(5)->text(), "한빛스포츠Tel:02-123-4567");
        QVERIFY(main.statusPanel(6)->text().startsWith("버전 : 3.1."));
        QVERIFY(!main.progressBar()->isVisible());
        // The row was inserted without a Status, so this value was filled in by the activation.
        QCOMPARE(dm->DbGomast->text("Status"), "True");
        QVERIFY(q.exec("UPDATE Gomast SET Status = NULL"));
        main.FormActivate(); // the last run is written only at close: refreshed again
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.scalar("SELECT Status FROM Gomast").toString(), "True");

        QVERIFY(q.exec("UPDATE Setup SET BackupChk = 30")); // no automatic backup at this close
        dm->DbSetUp->refresh();
        QVERIFY(main.close());
        // A new IniFile reads the file again, so this shows what closing the window wrote.
        QCOMPARE(IniFile(AppFolders::settingsPath()).readString("LastExec", "0"), "2024-03-15");
        QVERIFY(q.exec("UPDATE Gomast SET Status = NULL"));
        // Stands for the program being started again that day. The last run now equals the fixed
        // date, so Status must stay NULL.
        TFrmMain nextRun;
        nextRun.FormActivate();
        QVERIFY(other.scalar("SELECT Status FROM Gomast").isNull()); // same day: no refresh
    }

    // The seller file is the probe here. It is rewritten between the steps, and panel 5 then tells
    // which version the latest activation read; the maximized state serves as a second sign.
    void activationOnlyAtStartAndAfterMenuScreens()
    {
        TestAppDir dir;
        dir.openDm();
        dir.writeFile("SaleInfo.ini", "[SalesInfo]\nName=첫째\nTel=1\n");
        // Logged on before the window is shown, because an activation without a login closes it.
        logOn("마스터", "제한없음");
        TFrmMain main;
        showActive(&main);
        main.requestActivate(); // as at the start
        // The activation may arrive through the event loop, so the panel is polled and not read at
        // once.
        QTRY_COMPARE(main.statusPanel(5)->text(), "첫째Tel:1");
        QVERIFY(main.isMaximized());

        // Coming back from another program or a message box is no activation.
        dir.writeFile("SaleInfo.ini", "[SalesInfo]\nName=둘째\nTel=2\n");
        // Leaves the maximized state, so that an activation, which maximizes the window, would be
        // noticed.
        main.showNormal();
        QWidget other;
        showActive(&other);
        QApplication::setActiveWindow(&main);
        QTRY_VERIFY(main.isActiveWindow());
        // Something that must not happen cannot be polled for. The pause gives an unwanted
        // activation time to run before the old text is checked.
        QTest::qWait(50);
        QCOMPARE(main.statusPanel(5)->text(), "첫째Tel:1");
        QVERIFY(!main.isMaximized());

        onNextModal<TFrmAbout>([](TFrmAbout &about) { about.reject(); });
        main.menuItem("menuAbout")->trigger();
        // Closing a screen opened from the menu does count: the second file is read and the window
        // is maximized again.
        QTRY_COMPARE(main.statusPanel(5)->text(), "둘째Tel:2");
        QVERIFY(main.isMaximized());

        // A login cancelled at "로그 오프" ends the run as the dialog closes.
        onNextModal<TFrmLogIn>([](TFrmLogIn &login) { login.btnCancel->click(); });
        main.menuItem("menuLogOff")->trigger();
        QTRY_VERIFY(!main.isVisible());
    }

    // Without a login the window closes itself and records no last run. That differs from an
    // ordinary close, which writes the date; written here, it would make the next real start on
    // that day skip the refresh.
    void activationWithoutLoginCloses()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmMain main;
        main.show();
        session().LogonOk = 0;
        main.FormActivate();
        QVERIFY(!main.isVisible());
        QVERIFY(!IniFile(AppFolders::settingsPath()).hasKey("LastExec", "0"));
    }

    // Opens the setup form three times: to correct refused entries and apply them, to close
    // without applying, and to apply when the table has no row.
    void setupScreen()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        TFrmMain main;
        logOn("마스터", "제한없음");
        main.ApplyLevel();
        // With no stored path the form must offer the Backup folder in the application's
        // directory, and applying must store that default although nobody typed it.
        QVERIFY(QSqlQuery(dm->Database).exec("UPDATE Setup SET BackupPath = NULL"));
        dm->DbSetUp->refresh();

        onNextModal<TFrmSetup>([&](TFrmSetup &f) {
            QCOMPARE(f.edtBackupPath->text(), dir.file("Backup"));
            QCOMPARE(f.cbReader->currentText(), "KBWedge");
            // The same port for both devices is refused and the form stays open for correction.
            f.cbPort->setCurrentText("COM1");
            f.cbPort2->setCurrentText("COM1");
            f.btnApplyClick();
            QCOMPARE(messages.shown.last(), "포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요");
            QVERIFY(f.isVisible());
            // The ports still clash at this point, yet the last message must be the one about the
            // number.
            f.edtReadEnd->setText("여섯");
            f.btnApplyClick();
            QVERIFY(messages.shown.last().contains("숫자"));
            QVERIFY(f.isVisible());
            f.edtReadEnd->setText("6");
            // Both mistakes are now put right, so this apply goes through and the form closes;
            // otherwise the menu call below would not return.
            f.cbPort2->setCurrentText("COM2");
            f.btnApplyClick();
        });
        main.menuItem("menuSetup")->trigger();
        ReaderConnection other(dir.dataDir());
        QSqlQuery stored = other.exec("SELECT Port, Port2, ReadEnd FROM Setup");
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), "COM1");
        QCOMPARE(stored.value(1).toString(), "COM2");
        QCOMPARE(stored.value(2).toDouble(), 6.0);
        QCOMPARE(other.scalar("SELECT BackupPath FROM Setup").toString(), dir.file("Backup"));

        onNextModal<TFrmSetup>([](TFrmSetup &f) {
            // Typed but not applied. The stored 1 must remain, and the table must be out of its
            // edit state afterwards.
            f.edtBirthChk->setText("9");
            f.close();
        });
        main.menuItem("menuSetup")->trigger();
        QCOMPARE(other.scalar("SELECT BirthChk FROM Setup").toDouble(), 1.0);
        QCOMPARE(dm->DbSetUp->state(), DataTable::State::Browse);

        // Both ports "NONE" is no conflict; an emptied table gets a new row.
        QVERIFY(QSqlQuery(dm->Database).exec("DELETE FROM Setup"));
        dm->DbSetUp->refresh();
        onNextModal<TFrmSetup>([](TFrmSetup &f) {
            f.cbPort->setCurrentText("NONE");
            f.cbPort2->setCurrentText("NONE");
            f.btnApplyClick();
        });
        main.menuItem("menuSetup")->trigger();
        QCOMPARE(other.count("Setup"), 1);
        // The new row carries the day it was made, taken from the fixed clock.
        QCOMPARE(other.scalar("SELECT BackupDate FROM Setup").toString(), "2024-03-15");
    }

    void setupNumberBoxesNameTheirCaption_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        // ReadStart and ReadEnd share one caption, so the message is the same for either box.
        QTest::newRow("ReadStart") << "ReadStart"
                                   << "유효자리";
        QTest::newRow("ReadEnd") << "ReadEnd"
                                 << "유효자리";
        QTest::newRow("CashRate") << "CashRate"
                                  << "현금 적립율";
        QTest::newRow("CreditRate") << "CreditRate"
                                    << "카드적립율";
        QTest::newRow("BirthChk") << "BirthChk"
                                  << "생일 체크 기간";
        QTest::newRow("BackupChk") << "BackupChk"
                                   << "자료 백업 주기";
    }
    // Puts a bad number into one box at a time and expects a single message that names that box by
    // its caption.
    void setupNumberBoxesNameTheirCaption()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        TestAppDir dir;
        // The form is built directly here and not opened from the menu, so the test itself puts
        // the table into its edit state.
        dir.openDm()->DbSetUp->edit();
        ScriptedMessages messages;
        TFrmSetup f;
        // Leads from the field name in the data row to its box. A new data row needs an entry here
        // as well, since looking up an unknown key in this constant hash gives a null pointer.
        const QHash<QString, QLineEdit *> boxes{
            {"ReadStart", f.edtReadStart},   {"ReadEnd", f.edtReadEnd},   {"CashRate", f.edtCashRate},
            {"CreditRate", f.edtCreditRate}, {"BirthChk", f.edtBirthChk}, {"BackupChk", f.edtBackupChk}};
        // Starts with digits, so a conversion that stops at the first letter would accept it as
        // 12. It must be refused whole, and the text must stay in the box to be corrected.
        boxes[field]->setText("12a");
        f.btnApplyClick();
        QCOMPARE(messages.shown, QStringList{QString("'%1' 항목에는 숫자를 입력하세요.").arg(caption)});
        QCOMPARE(boxes[field]->text(), "12a");
        ReaderConnection other(dir.dataDir());
        QVERIFY(other.scalar(QString("SELECT %1 FROM Setup").arg(field)).toString() != "12a");
        f.reject();
    }

    // The form column does two jobs: it selects which dialog is built and is also the window title
    // expected of it.
    void entryFormEnterOrder_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("기초설정") << "기초설정"
                                  << QStringList{"Reader",     "Port",      "ReadStart",  "ReadEnd",
                                                 "PhoneVisit", "CashRate",  "CreditRate", "Printer",
                                                 "Port2",      "BirthChk",  "BackupChk",  "HoldDays",
                                                 "PrinterUse", "BackupPath"};
        QTest::newRow("사용자 정보") << "사용자 정보"
                                     << QStringList{"Sangho", "SaNo", "Uptae", "Jongmok", "Name",
                                                    "Tel",    "Fax",  "Post",  "Juso1",   "Juso2"};
        QTest::newRow("사용자 [등록/수정]")
            << "사용자 [등록/수정]" << QStringList{"dName", "Level", "Passwd", "Confirm"};
    }
    void entryFormEnterOrder()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, order);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Held through the base class so that one walk serves all three dialogs. It is declared
        // after dir and so destroyed before it.
        std::unique_ptr<QDialog> screen;
        if (form == "기초설정") {
            screen = std::make_unique<TFrmSetup>();
        } else if (form == "사용자 정보") {
            screen = std::make_unique<TFrmUser>();
        } else {
            // Only this dialog gets a new record opened for it; the other two are built without
            // touching their tables.
            QVERIFY(dm->DbUserList->append());
            screen = std::make_unique<TFrmUserInput>();
        }
        QCOMPARE(screen->windowTitle(), form);
        showActive(screen.get());
        // The starting box counts as the first name, so the four boxes of the operator form take
        // three steps.
        QCOMPARE(focusOrder(screen.get(), order.first(), order.size() - 1), order);
    }

    // Checks the key filter on a form put together from plain widgets, without a database: Enter
    // and the arrows move between the boxes, a drop-down keeps Down for its own choices, and a
    // button reacts to Enter.
    void keyboardConventions()
    {
        QDialog form;
        auto *layout = new QVBoxLayout(&form);
        auto *first = new QLineEdit(&form);
        auto *money = new MoneyBox(&form);
        money->setValue(1234000);
        auto *choice = new QComboBox(&form);
        choice->addItems({"현금", "신용카드"});
        auto *last = new QLineEdit(&form);
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(money),
                           static_cast<QWidget *>(choice), static_cast<QWidget *>(last)})
            layout->addWidget(w);
        KeyboardFilter::install(&form);
        showActive(&form);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Return);
        QVERIFY(money->hasFocus());
        // A money box that has focus shows its amount without separators.
        QCOMPARE(money->text(), "1234000");
        QTest::keyClick(money, Qt::Key_Down);
        QVERIFY(choice->hasFocus());
        QTest::keyClick(choice, Qt::Key_Down); // a drop-down keeps its arrow keys
        QVERIFY(choice->hasFocus());
        QCOMPARE(choice->currentText(), "신용카드");
        // Down changes the choice and stays, so Enter is the key that leaves a drop-down going
        // forward.
        QTest::keyClick(choice, Qt::Key_Enter);
        QVERIFY(last->hasFocus());
        QTest::keyClick(last, Qt::Key_Up);
        QVERIFY(choice->hasFocus());
        auto *ok = new QPushButton("적용", &form);
        layout->addWidget(ok);
        // The button did not exist at the first call, so the filter is installed again before its
        // key is tried.
        KeyboardFilter::install(&form);
        bool pressed = false;
        connect(ok, &QPushButton::clicked, [&] { pressed = true; });
        ok->setFocus();
        // On a button Enter must press it and not move on. The click is handled during this call,
        // so the flag can be checked straight afterwards.
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(pressed);
    }

    // Checks the seller's details from the file and that a click on the form itself closes it.
    void aboutBox()
    {
        TestAppDir dir;
        dir.writeFile("SaleInfo.ini", "[SalesInfo]\nName=한빛스포츠\nTel=02-123-4567\nEmail=a@b.co.kr\n");
        TFrmAbout about;
        // Set up before exec(), which blocks until the form closes.
        onNextModal<TFrmAbout>([](TFrmAbout &f) {
            QVERIFY(f.lblMemory->text().endsWith(" MB"));
            QVERIFY(!f.lblOs->text().isEmpty());
            QCOMPARE(f.lblSeller->text(), "한빛스포츠");
            QCOMPARE(f.lblTel->text(), "02-123-4567");
            // The address has to appear as a mail link and not only as text.
            QVERIFY(f.lblEmail->text().contains("Mailto:a@b.co.kr"));
            // Without a position the click lands in the middle of the form. It ends exec() below
            // with Accepted, so a click counts as confirming and not as cancelling.
            QTest::mouseClick(&f, Qt::LeftButton);
        });
        QCOMPARE(about.exec(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
