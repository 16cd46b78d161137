/*
 * Takes the trainer list and its entry dialog through adding, editing and deleting, and checks the
 * typing help in the 주민등록번호 box, the Enter order, the numbering of new trainers and the birthday
 * worked out for the current year. Each test opens its own database through TestAppDir, so none
 * depends on rows left by another. Handlers given to onNextModal act inside the dialog. The long
 * first test reads its results over a separate ReaderConnection, which shows what was stored and
 * not what the table object holds.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/JunoBox.h"
#include "sales/ui/TFrmDamdang.h"
#include "sales/ui/TFrmDamdangInput.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace sales;

namespace {
// Stores a trainer through the table object, without the dialog. A failing QVERIFY returns from
// this helper only: the failure is recorded, but the calling test goes on.
void addTrainer(DataTable *trainers, const QString &code, const QString &birthDay, const QString &yBirthDay)
{
    QVERIFY(trainers->append());
    QVERIFY(trainers->setValue("DamdangNo", code));
    QVERIFY(trainers->setValue("DamdangName", "박트레이너"));
    QVERIFY(trainers->setValue("BirthDay", birthDay));
    QVERIFY(trainers->setValue("yBirthDay", yBirthDay));
    QVERIFY(trainers->post());
}
} // namespace

class TestTrainerScreens : public QObject
{
    Q_OBJECT
private slots:
    // Runs after every test, also after one that stopped at a failed check, so a fixed time does
    // not carry over into the next.
    void cleanup() { Clock::clearFixed(); }

    void trainerListAndEntry()
    {
        // This year's birthday depends on today, so the year is pinned to 2024.
        Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        TFrmDamdang list;
        list.show();
        QCOMPARE(list.windowTitle(), "트레이너");
        QCOMPARE(visibleTitles(list.DBGridEh1),
                 QStringList({"코드", "성명", "전화", "전화", "전화", "주민등록번호", "생 일", "양음",
                              "올해생일", "우편번호", "주소1", "주소2", "급여"}));
        QCOMPARE(list.btnInput->text(), "신규");

        onNextModal<TFrmDamdangInput>([](TFrmDamdangInput &f) { f.btnCancel->click(); });
        QTest::keyClick(list.DBGridEh1, Qt::Key_Insert);
        // The cancelled dialog leaves no row behind.
        QCOMPARE(dm->DbDamdang->recordCount(), 0);

        onNextModal<TFrmDamdangInput>([dm](TFrmDamdangInput &f) {
            QCOMPARE(f.windowTitle(), "트레이너 [추가/수정]");
            QCOMPARE(dm->DbDamdang->text("DamdangNo"), "0001"); // the cancelled one used up no code
            f.edtName->setText("김코치");
            f.DBEdit2->setFocus();
            // A focus change can take a few rounds of the event loop, so this waits for it; the
            // typing below needs the box focused.
            QTRY_COMPARE(QApplication::focusWidget(), f.DBEdit2);
            // Five digits bring no dash. The sixth completes the birth date part, the dash appears
            // by itself and the cursor lands behind it, at 7.
            QTest::keyClicks(f.DBEdit2, "80121");
            QCOMPARE(f.DBEdit2->cursorPosition(), 5);
            QTest::keyClick(f.DBEdit2, Qt::Key_5);
            QCOMPARE(f.DBEdit2->text(), "801215-");
            QCOMPARE(f.DBEdit2->cursorPosition(), 7);
            QTest::keyClick(f.DBEdit2, Qt::Key_Backspace); // the dash comes straight back
            QCOMPARE(f.DBEdit2->text(), "801215-");
            QCOMPARE(f.DBEdit2->cursorPosition(), 7);
            QTest::keyClicks(f.DBEdit2, "1234561");
            // Return reads the birth date out of the number: 801215 gives year, month and day, and
            // the 1 after the dash places the birth in the 1900s, hence 1980-12-15.
            QTest::keyClick(f.DBEdit2, Qt::Key_Return);
            QCOMPARE(f.edtBirthDay->text(), "1980-12-15");
            QCOMPARE(QApplication::focusWidget(), f.DBComboBox1);
            // This year's birthday waits for the choice of 양 (solar) or 음 (lunar), even though the
            // birth date is already known.
            QVERIFY(f.edtYBirthDay->text().isEmpty());
            QTest::keyClick(f.DBComboBox1, Qt::Key_Down);
            QCOMPARE(f.DBComboBox1->currentText(), "양");
            QCOMPARE(f.edtYBirthDay->text(), "2024-12-15");
            // 음 takes 12-15 as a lunar date. The lunar year 2024 begins on 10 February, so the
            // 12-15 that falls within the calendar year 2024 is the one of lunar 2023, on 25
            // January.
            QTest::keyClick(f.DBComboBox1, Qt::Key_Down);
            QCOMPARE(f.edtYBirthDay->text(), "2024-01-25"); // lunar 12-15 of this year is in 2025
            QTest::keyClick(f.DBComboBox1, Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.edtTel1); // 금년생일 is out of the tab order
            f.edtTel3->setText("010-1234-5678");
            f.btnOk->click();
        });
        list.btnInput->click();
        ReaderConnection disk(dir.dataDir());
        QCOMPARE(
            disk.scalar(
                    "SELECT DamdangNo || '/' || DamdangName || '/' || Juno || '/' || BirthDay || '/' || Em "
                    "|| '/' || yBirthDay || '/' || Tel3 FROM DamDang")
                .toString(),
            "0001/김코치/801215-1234561/1980-12-15/음/2024-01-25/010-1234-5678");

        // An invalid number leaves the birth date alone; a birth date that is no date is kept as typed.
        dm->DbDamdang->first();
        onNextModal<TFrmDamdangInput>([&](TFrmDamdangInput &f) {
            QCOMPARE(f.edtBirthDay->text(), "1980-12-15");
            QCOMPARE(f.DBComboBox1->currentText(), "음");
            QVERIFY(f.edtYBirthDay->text() == "2024-01-25"); // opening is no change of the choice
            // Emptied first, so that a birth date filled in from the number would show.
            f.edtBirthDay->clear();
            f.DBEdit2->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), f.DBEdit2);
            // The last digit is a check digit. The weighted sum of the first twelve is 165, a
            // multiple of 11, which calls for a 1; with 0 the number is invalid.
            f.DBEdit2->setText("801215-1234560");
            QTest::keyClick(f.DBEdit2, Qt::Key_Return);
            QVERIFY(f.edtBirthDay->text().isEmpty());
            QCOMPARE(QApplication::focusWidget(), f.edtBirthDay);
            f.edtBirthDay->setText("80년 봄");
            f.btnOkClick();
            QVERIFY(!f.isVisible());
        });
        QTest::keyClick(list.DBGridEh1, Qt::Key_Return);
        // The edit has been posted and is no longer pending.
        QCOMPARE(dm->DbDamdang->state(), DataTable::State::Browse);
        QCOMPARE(disk.scalar("SELECT Juno || '/' || BirthDay FROM DamDang").toString(),
                 "801215-1234560/80년 봄");
        onNextModal<TFrmDamdangInput>([](TFrmDamdangInput &f) {
            QCOMPARE(f.edtBirthDay->text(), "80년 봄");
            f.DBComboBox1->setCurrentText("양");
            QCOMPARE(f.edtYBirthDay->text(), "2024-01-25"); // no date, no birthday of this year
        });
        QTest::keyClick(list.DBGridEh1, Qt::Key_Return);

        messages.answerNo();
        QTest::keyClick(list.DBGridEh1, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "선택된 트레이너를 삭제하시겠습니까?");
        QCOMPARE(disk.count("DamDang"), 1);
        messages.answerYes();
        QTest::keyClick(list.DBGridEh1, Qt::Key_Delete);
        QCOMPARE(disk.count("DamDang"), 0);
        // Remembers how many messages there were, since a further Delete on the empty list must
        // not add one.
        const int asked = messages.shown.size();
        QTest::keyClick(list.DBGridEh1, Qt::Key_Delete);
        QCOMPARE(messages.shown.size(), asked); // nothing left to ask about
        QTest::keyClick(list.DBGridEh1, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }

    void newTrainerFollowsHighestCode()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        for (const char *code : {"0003", "0001", "0007", "0002"})
            addTrainer(dm->DbDamdang, code, {}, {});
        // Removing 0003 leaves 0001, 0002 and 0007. The new trainer gets 0008, one past the
        // highest, and neither the freed 0003 nor 0004 from counting rows.
        dm->DbDamdang->locate("DamdangNo", "0003");
        QVERIFY(dm->DbDamdang->remove());
        TFrmDamdang list;
        onNextModal<TFrmDamdangInput>([](TFrmDamdangInput &f) {
            f.edtName->setText("새 트레이너");
            f.btnOk->click();
        });
        list.btnInputClick();
        QStringList shown;
        // The column is found by its field name, so the check does not depend on where the grid
        // places it.
        const int code = list.DBGridEh1->dataSource()->columnOf("DamdangNo");
        for (int row = 0; row < list.DBGridEh1->model()->rowCount(); ++row)
            shown << list.DBGridEh1->model()->index(row, code).data().toString();
        // The grid lists the codes in ascending order, although they were added as 0003, 0001,
        // 0007, 0002.
        QCOMPARE(shown, QStringList({"0001", "0002", "0007", "0008"}));
    }

    void dialogEnterOrder()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addTrainer(dm->DbDamdang, "0001", "", "");
        // The dialog is opened without the list here, so the test itself puts the current row into
        // the edit state.
        QVERIFY(dm->DbDamdang->edit());
        TFrmDamdangInput f;
        showActive(&f);
        const QStringList order{"DamdangName", "Juno", "BirthDay", "Em", "Tel1", "Tel2", "Tel3"};
        // Seven names mean six steps from the first box. yBirthDay is not among them, as Enter
        // passes it by.
        QCOMPARE(focusOrder(&f, order.first(), order.size() - 1), order);
    }

    void thisYearBirthdayOnChoice_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("expected");
        const QDate june2024(2024, 6, 1);
        QTest::newRow("solar") << june2024 << "1990-07-15"
                               << "양"
                               << "2024-07-15";
        // Lunar 08-15 falls on 17 September in 2024.
        QTest::newRow("lunar") << june2024 << "1985-08-15"
                               << "음"
                               << "2024-09-17";
        // 2020 has the fourth lunar month twice. Its eighth day is 30 April in the regular month
        // and 30 May in the leap month, and the leap month's day is expected.
        QTest::newRow("lunar, leap month this year") << QDate(2020, 1, 10) << "1975-04-08"
                                                     << "음"
                                                     << "2020-05-30";
        // With no usable birth date the stored value stays. It lies in 2023, so it cannot be
        // mistaken for a newly worked out date of 2024.
        QTest::newRow("no birth date") << june2024 << ""
                                       << "양"
                                       << "2023-03-03";
        QTest::newRow("birth date that is no date") << june2024 << "1990-02-30"
                                                    << "음"
                                                    << "2023-03-03";
    }
    void thisYearBirthdayOnChoice()
    {
        QFETCH(QDate, today);
        QFETCH(QString, birthDay);
        QFETCH(QString, choice);
        QFETCH(QString, expected);
        Clock::setFixed(QDateTime(today, QTime(9, 0)));
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addTrainer(dm->DbDamdang, "0001", birthDay, "2023-03-03");
        QVERIFY(dm->DbDamdang->edit());
        TFrmDamdangInput f;
        // The trainer was stored without a choice, so either value is a change and sets off the
        // calculation.
        f.DBComboBox1->setCurrentText(choice);
        QCOMPARE(f.edtYBirthDay->text(), expected);
    }
};

QTEST_MAIN(TestTrainerScreens)
#include "test_trainer_screens.moc"
