/*
 * Drives the postal-code list and its input dialog with key presses and button clicks, then
 * compares the widgets with what a separate reader connection finds in the data directory. Each
 * screen test opens its own directory and data module and builds the list on top, adding rows by
 * SQL or through the dialog. List and dialog share one table object, whose Insert, Edit and Browse
 * states show how far an action has gone. A modal dialog blocks the click that opens it, so its
 * handler has to be queued beforehand.
 */
#include "app/core/FreeQuery.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/ScreenRegistry.h"
#include "members/core/PostalLookup.h"
#include "members/ui/MenuScreens.h"
#include "members/ui/TFrmZipcode.h"
#include "members/ui/TFrmZipcodeInput.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace app;
using namespace members;

namespace {
// Joins all eight columns into one text so that a single compare checks the whole row. In SQL, ||
// gives NULL as soon as one operand is NULL, so coalesce keeps an empty column as nothing between
// two slashes. Zipcode has no coalesce and must be set.
const char *const AllFields =
    "Zipcode || '/' || coalesce(Sido, '') || '/' || coalesce(Gugun, '') || '/' || "
    "coalesce(Dong, '') || '/' || coalesce(Ri, '') || '/' || coalesce(Bunji, '') || "
    "'/' || coalesce(iland, '') || '/' || coalesce(abulk, '')";

// Zipcode and Dong of each row, in this order; an empty Dong is stored empty.
void addRows(TDm *dm, const QList<QStringList> &rows)
{
    QSqlQuery q(dm->Database);
    QVERIFY(q.prepare("INSERT INTO Zipcode (Zipcode, Sido, Dong) VALUES (?, '서울', ?)"));
    for (const QStringList &row : rows) {
        q.addBindValue(row[0]);
        // An invalid QVariant is bound as NULL, so the row has no Dong at all instead of an empty
        // string.
        q.addBindValue(row[1].isEmpty() ? QVariant() : QVariant(row[1]));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Runs the action and names the modal screen that came up meanwhile (closing it); empty when none did.
QString modalDuring(const std::function<void()> &action)
{
    QString seen;
    // Queued before the action because a modal exec() does not return until the dialog closes; its
    // nested event loop is what fires this timer.
    QTimer::singleShot(0, [&seen] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            seen = modal->windowTitle();
            modal->reject();
        }
    });
    action();
    // If the action opened nothing, the timer is still pending and fires here, while the captured
    // variable is alive. It finds no modal widget and the result stays empty.
    QCoreApplication::processEvents();
    return seen;
}

// Finds the column by field name, so the order of the grid's columns does not matter. The values
// come in display order, which lets callers check sorting too.
QStringList shownColumn(const TFrmZipcode &list, const QString &field)
{
    QStringList values;
    const int column = list.DBGrid->dataSource()->columnOf(field);
    for (int row = 0; row < list.DBGrid->model()->rowCount(); ++row)
        values << list.DBGrid->model()->index(row, column).data().toString();
    return values;
}

// Pairs values with boxes by position: the postal code goes last, unlike in AllFields, where it
// leads. All eight values must be given, since values is indexed up to the number of boxes; an
// empty string clears a box.
void fill(TFrmZipcodeInput &f, const QStringList &values)
{
    const QList<QLineEdit *> boxes{f.edtSido,  f.edtGugun, f.edtDong,  f.edtRi,
                                   f.edtBunji, f.edtIland, f.edtAbulk, f.edtZipcode};
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(values[i]);
}
} // namespace

class TestZipcodeScreen : public QObject
{
    Q_OBJECT
private slots:
    void addEditDeleteAndKeys()
    {
        TestAppDir dir;
        dir.openDm();
        ScriptedMessages messages;
        ReaderConnection disk(dir.dataDir());
        TFrmZipcode list;
        showActive(&list);
        QCOMPARE(list.windowTitle(), "우편번호 ");
        QCOMPARE(visibleTitles(list.DBGrid),
                 QStringList({"우편번호", "시도", "시군구", "읍면동", "리", "도서", "번지", "대량"}));
        QStringList captions;
        for (QPushButton *button : {list.btnAdd, list.btnEdit, list.btnDelete, list.btnFind, list.btnClose})
            captions << button->text();
        QCOMPARE(captions, QStringList({"추가", "수정", "삭제", "검색", "닫기"}));

        // An empty table: nothing to edit or delete.
        QCOMPARE(modalDuring([&] { QTest::keyClick(list.DBGrid, Qt::Key_Return); }), QString());
        QCOMPARE(modalDuring([&] { list.btnEdit->click(); }), QString());
        QTest::keyClick(list.DBGrid, Qt::Key_Delete);
        list.btnDelete->click();
        // Without a row, Delete must not even ask for confirmation; a question would have been
        // recorded here.
        QVERIFY(messages.shown.isEmpty());

        // The table is already in Insert while the dialog is open, so Cancel has to drop the
        // pending row and return to Browse. Both are checked once the key press returns, which
        // happens after the dialog has closed.
        onNextModal<TFrmZipcodeInput>([&](TFrmZipcodeInput &f) {
            QCOMPARE(f.windowTitle(), "우편번호 수정");
            QCOMPARE(list.DbZipcode->state(), DataTable::State::Insert);
            f.edtDong->setText("버려질동");
            f.btnCancel->click();
        });
        QTest::keyClick(list.DBGrid, Qt::Key_Insert);
        QCOMPARE(disk.count("Zipcode"), 0);
        QCOMPARE(list.DbZipcode->state(), DataTable::State::Browse);

        onNextModal<TFrmZipcodeInput>([](TFrmZipcodeInput &f) {
            fill(f, {"인천", "강화군", "삼산면", "매음리", "산1-5", "석모도", "삼산농협", "417-913"});
            f.btnOk->click();
        });
        list.btnAdd->click();
        QCOMPARE(disk.scalar(QString("SELECT %1 FROM Zipcode").arg(AllFields)).toString(),
                 "417-913/인천/강화군/삼산면/매음리/산1-5/석모도/삼산농협");
        QCOMPARE(shownColumn(list, "Dong"), QStringList{"삼산면"});

        // Changes two boxes and cancels. The stored row is not read at once; the next edit saves
        // it, and that result shows whether the typed 바꿀동 was dropped.
        onNextModal<TFrmZipcodeInput>([&](TFrmZipcodeInput &f) {
            QCOMPARE(list.DbZipcode->state(), DataTable::State::Edit);
            QCOMPARE(f.edtZipcode->text(), "417-913");
            QCOMPARE(f.edtIland->text(), "석모도");
            f.edtIland->clear();
            f.edtDong->setText("바꿀동");
            f.btnCancel->click();
        });
        QTest::keyClick(list.DBGrid, Qt::Key_Return);
        onNextModal<TFrmZipcodeInput>([](TFrmZipcodeInput &f) {
            f.edtIland->clear();
            f.edtRi->setText("상리");
            f.btnOk->click();
        });
        list.btnEdit->click();
        // 삼산면 shows that the cancelled edit left nothing behind, and the two slashes after 산1-5
        // are the emptied iland.
        QCOMPARE(disk.scalar(QString("SELECT %1 FROM Zipcode").arg(AllFields)).toString(),
                 "417-913/인천/강화군/삼산면/상리/산1-5//삼산농협");
        QCOMPARE(list.DbZipcode->state(), DataTable::State::Browse);

        messages.answerNo();
        QTest::keyClick(list.DBGrid, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "선택된 우편번호가 삭제됩니다.\r\r우편번호를 삭제할까요?");
        QCOMPARE(disk.count("Zipcode"), 1);
        messages.answerYes();
        list.btnDelete->click();
        QCOMPARE(disk.count("Zipcode"), 0);
        QCOMPARE(list.DBGrid->model()->rowCount(), 0);

        messages.cancelInput();
        QTest::keyClick(list.DBGrid, Qt::Key_Space);
        QCOMPARE(messages.shown.last(), "읍면동을 입력하세요");

        QTest::keyClick(list.DBGrid, Qt::Key_Escape);
        QVERIFY(!list.isVisible());
    }

    void searchPositions_data()
    {
        // Each expected code belongs to the first row, in Dong order, whose name is equal to or
        // after the text, or to the last row when there is no such name. For 나 that is 대치동, as 가락동
        // and 개포동 sort before it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zipcode");
        QTest::newRow("equal") << "대치동"
                               << "135-280";
        QTest::newRow("equal, the first of two") << "개포동"
                                                 << "135-240";
        QTest::newRow("follows") << "나"
                                 << "135-280";
        QTest::newRow("follows a part of the name") << "삼"
                                                    << "135-090";
        QTest::newRow("follows every name: the last") << "힣"
                                                      << "135-080";
        QTest::newRow("letters without case") << "apt"
                                              << "999-001";
        QTest::newRow("empty text: the first") << ""
                                               << "000-000";
        // The apostrophe sorts before letters, so the search ends at Apt, the first name after the
        // empty one. The row count at the end of the test shows that nothing was deleted.
        QTest::newRow("SQL in the text is plain text") << "'; DELETE FROM Zipcode; --"
                                                       << "999-001";
    }
    void searchPositions()
    {
        QFETCH(QString, text);
        QFETCH(QString, zipcode);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The rows are added out of Dong order, so the list starting at 135-080 is still unsorted
        // and the re-sort done by the search can be seen.
        const QList<QStringList> rows{{"135-080", "역삼동"}, {"135-090", "삼성동"}, {"135-280", "대치동"},
                                      {"135-240", "개포동"}, {"138-160", "가락동"}, {"999-001", "Apt"},
                                      {"000-000", ""},       {"135-241", "개포동"}};
        addRows(dm, rows);
        ScriptedMessages messages;
        TFrmZipcode list;
        showActive(&list);
        QCOMPARE(shownColumn(list, "Zipcode").first(), "135-080");
        messages.answerInput(text);
        QTest::keyClick(list.DBGrid, Qt::Key_Space);
        QCOMPARE(messages.shown, QStringList{"읍면동을 입력하세요"});
        QCOMPARE(list.DbZipcode->text("Zipcode"), zipcode);
        // The grid and the table must move together; recNo() counts from zero here, like a model
        // row.
        QCOMPARE(list.DBGrid->currentIndex().row(), list.DbZipcode->recNo());
        QCOMPARE(shownColumn(list, "Dong"),
                 QStringList({"", "Apt", "가락동", "개포동", "개포동", "대치동", "삼성동", "역삼동"}));
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Zipcode"), rows.size());
    }

    void searchCancelledKeepsOrderAndRow()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addRows(dm, {{"135-080", "역삼동"}, {"135-280", "대치동"}});
        ScriptedMessages messages;
        TFrmZipcode list;
        // Starting on the last row reveals a lost position, and the two names stand in reverse
        // order, so a sort would swap them.
        list.DbZipcode->last();
        messages.cancelInput();
        list.btnFind->click();
        QCOMPARE(shownColumn(list, "Dong"), QStringList({"역삼동", "대치동"}));
        QCOMPARE(list.DbZipcode->text("Dong"), "대치동");
    }

    void tooLongTextIsRefusedAndKept()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addRows(dm, {{"135-080", "역삼동"}});
        ScriptedMessages messages;
        ReaderConnection disk(dir.dataDir());
        TFrmZipcode list;
        // One character over the limit of 25. 동 takes three bytes in UTF-8, so the 25 accepted
        // below show that characters are counted, not bytes.
        const QString longDong(26, QChar(u'동'));
        onNextModal<TFrmZipcodeInput>([&](TFrmZipcodeInput &f) {
            f.edtDong->setText(longDong);
            f.btnOk->click();
            QVERIFY(f.isVisible());
            QCOMPARE(messages.shown.last(), "'읍면동' 항목은 25자까지 입력할 수 있습니다.");
            QCOMPARE(f.edtDong->text(), longDong);
            QCOMPARE(disk.scalar("SELECT Dong FROM Zipcode").toString(), "역삼동");
            f.edtDong->setText(longDong.left(25));
            f.btnOk->click();
            QVERIFY(!f.isVisible());
        });
        list.btnEdit->click();
        QCOMPARE(disk.scalar("SELECT Dong FROM Zipcode").toString(), longDong.left(25));

        onNextModal<TFrmZipcodeInput>([&](TFrmZipcodeInput &f) {
            f.edtZipcode->setText("135-0801"); // eight characters for seven
            f.btnOk->click();
            QVERIFY(f.isVisible());
            QCOMPARE(messages.shown.last(), "'우편번호' 항목은 7자까지 입력할 수 있습니다.");
        });
        list.btnAdd->click();
        QCOMPARE(disk.count("Zipcode"), 1);
        QCOMPARE(list.DbZipcode->state(), DataTable::State::Browse);
    }

    void dialogBoxesAndKeys()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addRows(dm, {{"135-080", "역삼동"}});
        TFrmZipcode list;
        // The dialog works on the table it is given and is built here without the list's buttons,
        // so the test has to start the edit itself.
        QVERIFY(list.DbZipcode->edit());
        TFrmZipcodeInput f(list.DbZipcode);
        showActive(&f);
        const QList<std::pair<QLineEdit *, QString>> labels{
            {f.edtSido, "시 도"}, {f.edtGugun, "시군구"}, {f.edtDong, "읍면동"}, {f.edtRi, "리"},
            {f.edtBunji, "번지"}, {f.edtIland, "도서"},   {f.edtAbulk, "대량"},  {f.edtZipcode, "우편번호"}};
        for (const auto &[box, label] : labels)
            QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name), label);
        QCOMPARE(f.edtDong->text(), "역삼동");

        const QStringList order{"sido", "gugun", "dong", "ri", "Bunji", "iland", "abulk", "zipcode"};
        QStringList backwards = order;
        std::reverse(backwards.begin(), backwards.end());
        // The result holds the starting box and one name for each step, so 7 steps give the 8
        // names.
        QCOMPARE(focusOrder(&f, order.first(), order.size() - 1), order);
        QCOMPARE(focusOrder(&f, order.first(), order.size() - 1, Qt::Key_Down), order);
        QCOMPARE(focusOrder(&f, order.last(), order.size() - 1, Qt::Key_Up), backwards);
    }

    void lookupFindsRowAddedHere()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        TFrmZipcode list;
        onNextModal<TFrmZipcodeInput>([](TFrmZipcodeInput &f) {
            fill(f, {"경기", "성남시 분당구", "삼평동", "", "681", "", "판교테크노밸리", "463-400"});
            f.btnOk->click();
        });
        list.btnAdd->click();
        QString error;
        // 평 is in the middle of 삼평동, so the lookup matches part of a name.
        QVERIFY2(searchPostalCodes(dm->QrAnalyze, "평", &error), qPrintable(error));
        QCOMPARE(dm->DsAnalyze->rowCount(), 1);
        const PostalRow row = postalRowAt(dm->DsAnalyze, 0);
        QCOMPARE(row.postalCode(), "463-400");
        QCOMPARE(row.addressLine1(), "경기 성남시 분당구 삼평동");
        QCOMPARE(row.addressLine2(), "판교테크노밸리");
        dm->QrAnalyze->close();
    }

    void menuItemOpensScreen()
    {
        TestAppDir dir;
        dir.openDm();
        ScreenRegistry registry;
        registerScreens(registry);
        const ScreenRegistry::Opener open = registry.opener("menuZipcode");
        QVERIFY(open);
        // The opener blocks until the screen closes, so modalDuring both reads the title and ends
        // the call.
        QCOMPARE(modalDuring([&] { open(nullptr); }), "우편번호 ");
    }
};

QTEST_MAIN(TestZipcodeScreen)
#include "test_zipcode_screen.moc"
