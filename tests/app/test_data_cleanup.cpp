/*
 * Checks the clean-ups that delete or zero records between two dates, and the one that zeroes the
 * members' sales totals. The range clean-ups are called directly with a table of cases, and some
 * are also driven through their menu item, with the dialog and the warning. A new TestAppDir is
 * opened and seeded before a test or data row runs, so what one deletes is not missing from the
 * next. Results are read back with plain SQL as short strings and compared with the constants
 * below, which have to agree with what seed() inserts.
 */
#include "app/core/DataCleanup.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/MenuScreens.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TFrmSelecetVisitDelete.h"
#include "tests/support/Refusal.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QGroupBox>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace app;

namespace {

const QString Connection = TDm::ConnectionName;
// The dates lie on and just outside the range 2024-02-01 to 2024-02-29 that most tests use. A
// bound treated as exclusive would leave one of the two middle dates, and a range one day too wide
// would catch an outer one.
const QStringList Dates{"2024-01-31", "2024-02-01", "2024-02-29", "2024-03-01"};
// Outpay, InPay, MiPay and Point as seeded, in the form rows() gives them. The leading space lets
// a date be put straight in front: "2024-01-31 100/60/40/5".
const QString Amounts = " 100/60/40/5";
const QString Zeroed = " 0/0/0/0";
const QStringList Members{"00001 3/1000/200", "00002 0/500/0"};

// Values are bound by position, one for each question mark. A failing statement is only logged and
// the query returned as it is, so a broken seed shows up later as a comparison that does not
// match.
QSqlQuery exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning() << sql << q.lastError().text();
    return q;
}

// Going through double makes 1000 and 1000.0 read alike, and NULL reads as "0". QString::number
// keeps six significant digits, so seeded amounts should stay below a million to compare as plain
// digits.
QString number(const QVariant &v)
{
    return QString::number(v.toDouble());
}

// Two members; one visit, registration, ticket sale and goods sale of the first on each date.
void seed()
{
    exec("INSERT INTO Gomast (Gono, Name, Incount, OutPay, MiPay) VALUES ('00001', '홍길동', 3, 1000, 200)");
    exec("INSERT INTO Gomast (Gono, Name, Incount, OutPay, MiPay) VALUES ('00002', '김영희', 0, 500, 0)");
    for (const QString &date : Dates) {
        exec("INSERT INTO Visit (Gono, Name, Incount, InDate) VALUES ('00001', '홍길동', 1, ?)", {date});
        exec("INSERT INTO Registry (Gono, GDate, Outpay, InPay, MiPay, Point) VALUES ('00001', ?, 100, 60, "
             "40, 5)",
             {date});
        exec("INSERT INTO Inout2 (GDate, su, OutPay) VALUES (?, 1, 5000)", {date});
        exec("INSERT INTO Inout (Gono, GDate, OutPay, InPay) VALUES ('00001', ?, 3000, 3000)", {date});
    }
    // The rows went in by SQL behind the table objects, which were opened before. Without the
    // refresh DbVisit would not be sure to count the four visits that rangeThroughTheMenu() starts
    // from.
    for (DataTable *table : Dm->tables())
        table->refresh();
}

// Gives one string a record: the first column as text, the others as numbers joined by slashes.
// The second member reads "00002 0/500/0"; a query with one column gives the bare text. The
// callers sort by that first column so that lists can be compared in order.
QStringList rows(const QString &sql)
{
    QSqlQuery q = exec(sql);
    QStringList list;
    while (q.next()) {
        QString row = q.value(0).toString();
        QStringList numbers;
        for (int column = 1; column < q.record().count(); ++column)
            numbers << number(q.value(column));
        list << (numbers.isEmpty() ? row : row + ' ' + numbers.join('/'));
    }
    return list;
}

QStringList visits()
{
    return rows("SELECT InDate FROM Visit ORDER BY InDate");
}
QStringList registrations()
{
    return rows("SELECT GDate, Outpay, InPay, MiPay, Point FROM Registry ORDER BY GDate");
}
QStringList tickets()
{
    return rows("SELECT GDate FROM Inout2 ORDER BY GDate");
}
QStringList goods()
{
    return rows("SELECT GDate FROM Inout ORDER BY GDate");
}
QStringList members()
{
    return rows("SELECT Gono, Incount, OutPay, MiPay FROM Gomast ORDER BY Gono");
}

// The expected registrations after a clean-up: the given dates with zeros, the others with the
// seeded amounts. An empty list therefore means that nothing was changed.
QStringList withAmounts(const QStringList &zeroedDates)
{
    QStringList list;
    for (const QString &date : Dates)
        list << date + (zeroedDates.contains(date) ? Zeroed : Amounts);
    return list;
}

// The local registry ends with this call, so the opener is handed back by value. Going through
// registerScreens() also checks that the menu item's name leads to the right screen.
ScreenRegistry::Opener opener(const QString &menuItem)
{
    ScreenRegistry registry;
    registerScreens(registry);
    return registry.opener(menuItem);
}

} // namespace

class TestDataCleanup : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
        seed();
    }
    void cleanup() { m_dir.reset(); }

    // Each row lists what must be left in all four tables, not just the one cleaned, so a clean-up
    // that reaches into a neighbouring table fails too. Registrations keep their records and lose
    // only the amounts.
    void rangeCleanups_data()
    {
        QTest::addColumn<RangeCleanup>("item");
        QTest::addColumn<QString>("sDate");
        QTest::addColumn<QString>("eDate");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("visitsLeft");
        QTest::addColumn<QStringList>("registrationsLeft");
        QTest::addColumn<QStringList>("ticketsLeft");
        QTest::addColumn<QStringList>("goodsLeft");
        const QStringList outside{"2024-01-31", "2024-03-01"};
        const QStringList inside{"2024-02-01", "2024-02-29"};
        QTest::newRow("visits") << RangeCleanup::Visits << "2024-02-01"
                                << "2024-02-29"
                                << "방문 자료 [2024-02-01~2024-02-29]을 삭제합니다.\r\n삭제할까요?" << outside
                                << withAmounts({}) << Dates << Dates;
        QTest::newRow("registrations")
            << RangeCleanup::Registrations << "2024-02-01"
            << "2024-02-29"
            << "등록 자료 [2024-02-01~2024-02-29]의 금액을 \"0\" 으로 초기화 합니다.\r\n실행할까요?" << Dates
            << withAmounts(inside) << Dates << Dates;
        QTest::newRow("ticket sales")
            << RangeCleanup::TicketSales << "2024-02-01"
            << "2024-02-29"
            << "입장권 판매 자료 [2024-02-01~2024-02-29]를 삭제합니다.\r\n삭제할까요?" << Dates
            << withAmounts({}) << outside << Dates;
        QTest::newRow("goods sales") << RangeCleanup::GoodsSales << "2024-02-01"
                                     << "2024-02-29"
                                     << "상품 판매 자료 [2024-02-01~2024-02-29]를 삭제합니다.\r\n삭제할까요?"
                                     << Dates << withAmounts({}) << Dates << outside;
        // With the same day at both ends exactly that day goes, which shows that both bounds are
        // inclusive.
        QTest::newRow("one day") << RangeCleanup::Visits << "2024-02-29"
                                 << "2024-02-29"
                                 << "방문 자료 [2024-02-29~2024-02-29]을 삭제합니다.\r\n삭제할까요?"
                                 << QStringList{"2024-01-31", "2024-02-01", "2024-03-01"} << withAmounts({})
                                 << Dates << Dates;
        // No date is both on or after 2024-03-01 and on or before 2024-01-31, so the clean-up must
        // succeed and change nothing, not swap the two dates.
        QTest::newRow("start after end")
            << RangeCleanup::Registrations << "2024-03-01"
            << "2024-01-31"
            << "등록 자료 [2024-03-01~2024-01-31]의 금액을 \"0\" 으로 초기화 합니다.\r\n실행할까요?" << Dates
            << withAmounts({}) << Dates << Dates;
    }
    void rangeCleanups()
    {
        QFETCH(RangeCleanup, item);
        QFETCH(QString, sDate);
        QFETCH(QString, eDate);
        QFETCH(QString, question);
        QCOMPARE(rangeCleanupQuestion(item, sDate, eDate), question);
        QString error;
        QVERIFY2(runRangeCleanup(Connection, item, sDate, eDate, &error), qPrintable(error));
        // QTEST compares with the named column of the current data row.
        QTEST(visits(), "visitsLeft");
        QTEST(registrations(), "registrationsLeft");
        QTEST(tickets(), "ticketsLeft");
        QTEST(goods(), "goodsLeft");
        // The members' totals are not the clean-up's business.
        QCOMPARE(members(), Members);
    }

    // The menu item: range dialog, warning, statement, and the open table object follows.
    void rangeThroughTheMenu()
    {
        ScriptedMessages messages;
        QCOMPARE(Dm->DbVisit->recordCount(), 4);

        // The handler has to be set before the opener runs, because the opener does not return
        // until the modal dialog is closed. A failed check inside it leaves only the lambda, not
        // the test.
        onNextModal<TFrmSelecetVisitDelete>([&](TFrmSelecetVisitDelete &d) {
            QCOMPARE(d.windowTitle(), "자료 삭제 ");
            QCOMPARE(d.findChild<QGroupBox *>()->title(), "기간 선택");
            QCOMPARE(d.sDate->text(), QString());
            QCOMPARE(d.eDate->text(), QString());
            d.btnCancel->click();
        });
        opener("menuVisitDelete")(nullptr);
        QCOMPARE(messages.shown, QStringList());

        // A text that is no date keeps the dialog open; "아니오" to the warning changes nothing.
        onNextModal<TFrmSelecetVisitDelete>([&](TFrmSelecetVisitDelete &d) {
            // February 2024 has 29 days, so the 30th looks like a date but is none. Only the start
            // is corrected afterwards; the end must still hold its text, as the question below
            // shows.
            d.sDate->setText("2024-02-30");
            d.eDate->setText("2024-02-29");
            d.btnOk->click();
            QVERIFY(d.isVisible());
            QCOMPARE(messages.shown, QStringList{"날짜를 바르게 입력하십시오. (예: 2024-05-01)"});
            d.sDate->setText("2024-02-01");
            // The answer is set before the click, since the warning is put and answered while
            // click() is still running.
            messages.answerNo();
            d.btnOk->click();
            QVERIFY(!d.isVisible());
        });
        opener("menuVisitDelete")(nullptr);
        QCOMPARE(messages.shown.last(), "방문 자료 [2024-02-01~2024-02-29]을 삭제합니다.\r\n삭제할까요?");
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Warning);
        QCOMPARE(visits(), Dates);

        onNextModal<TFrmSelecetVisitDelete>([&](TFrmSelecetVisitDelete &d) {
            d.sDate->setText("2024-02-01");
            d.eDate->setText("2024-02-29");
            messages.answerYes();
            d.btnOk->click();
        });
        opener("menuVisitDelete")(nullptr);
        QCOMPARE(visits(), QStringList({"2024-01-31", "2024-03-01"}));
        // The two visits gone from the database must be gone from the open table object as well,
        // without a refresh by the test.
        QCOMPARE(Dm->DbVisit->recordCount(), 2);
        QCOMPARE(members(), Members);
    }

    void failedStatementChangesNothing()
    {
        ScriptedMessages messages;
        // Only the update of 2024-02-29 is refused. The row of 2024-02-01 lies in the same range
        // and could be changed, so it would read 0/0/0/0 here if part of the statement were kept.
        QVERIFY(refuseWrites(QSqlDatabase::database(Connection), "refuse_registry", "UPDATE", "Registry",
                             "등록 자료 잠김", "NEW.GDate = '2024-02-29'"));
        onNextModal<TFrmSelecetVisitDelete>([&](TFrmSelecetVisitDelete &d) {
            d.sDate->setText("2024-02-01");
            d.eDate->setText("2024-02-29");
            messages.answerYes();
            d.btnOk->click();
        });
        opener("menuRegistryDelete")(nullptr);
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        QVERIFY2(messages.shown.last().contains("등록 자료 잠김"), qPrintable(messages.shown.last()));
        QCOMPARE(registrations(), withAmounts({}));
    }

    void customerSales()
    {
        ScriptedMessages messages;
        const QString question = "고객의 매출금액 \"0\"으로 초기화합니다.\r\r초기화 할까요?";
        messages.answerNo();
        opener("menuCustSalesDelete")(nullptr);
        QCOMPARE(messages.shown, QStringList{question});
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Confirmation});
        QCOMPARE(members(), Members);

        // The table is placed on a member first, to check that the clean-up leaves it on that
        // member and shows the new zero there.
        QVERIFY(Dm->DbGomast->locate("Gono", "00001"));
        messages.answerYes();
        opener("menuCustSalesDelete")(nullptr);
        QCOMPARE(messages.shown, QStringList({question, question}));
        // Only OutPay goes to zero, for both members: "00001 3/1000/200" becomes "00001 3/0/200".
        // The visit count and MiPay stay.
        QCOMPARE(members(), QStringList({"00001 3/0/200", "00002 0/0/0"}));
        QCOMPARE(Dm->DbGomast->number("OutPay"), 0.0);
        QCOMPARE(Dm->DbGomast->text("Gono"), "00001");
        QCOMPARE(registrations(), withAmounts({}));
    }

    void enterMovesThroughTheDialog()
    {
        TFrmSelecetVisitDelete dialog;
        showActive(&dialog);
        // Two moves from sDate give three names, the starting field included.
        QCOMPARE(focusOrder(&dialog, "sDate", 2), QStringList({"sDate", "eDate", "btnOk"}));
        QCOMPARE(dialog.sDate->accessibleName(), "시작일");
        QCOMPARE(dialog.eDate->accessibleName(), "종료일");
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

// The tests open widgets, so they need the QApplication that QTEST_MAIN sets up when Qt Widgets is
// linked. The class is declared in a source file, hence the moc output included after it.
QTEST_MAIN(TestDataCleanup)
#include "test_data_cleanup.moc"
