/*
 * Runs the cash-book screen and its period-delete dialog against a database in a temporary folder.
 * add() writes entries without bringing the running balance up to date and recompute() fills in
 * Janpay, so a test chooses whether the screen opens on fresh or stale balances. Results are read
 * as the grid displays them through column() and as stored through balances() or plain SQL.
 * Answers to questions are scripted beforehand through ScriptedMessages, so the click that raises
 * a question finds its answer waiting.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/ui/TFrmAcDelete.h"
#include "cashbook/ui/TFrmAccount.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace cashbook;

namespace {

// The helpers share the data module's named connection, so openDm() must have run before they are
// called.
const QString Connection = TDm::ConnectionName;

void add(const QString &date, double income, double expense, const QString &text)
{
    QString error;
    QVERIFY2(appendEntry(Connection, {date, "0001", "회비", text, income, expense}, nullptr, &error),
             qPrintable(error));
}

void recompute()
{
    QString error;
    QVERIFY2(recomputeBalances(Connection, {}, &error), qPrintable(error));
}

// The shown cells of a column, top to bottom, as the grid displays them.
QStringList column(const TFrmAccount &screen, const QString &title)
{
    const QStringList titles = visibleTitles(screen.DBGrid1);
    const QAbstractItemModel *model = screen.DBGrid1->model();
    // A title that is missing or hidden leaves -1, which names no column, so the comparison in the
    // test fails instead of matching a hidden column.
    int shown = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == title && !screen.DBGrid1->isColumnHidden(c))
            shown = c;
    QStringList cells;
    // rowCount() covers the rows the model has read so far; the tests using this helper keep to a
    // handful of entries.
    for (int row = 0; row < model->rowCount(); ++row)
        cells << model->index(row, shown).data().toString();
    return cells;
}

QList<double> balances()
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    // Book order is the date and, within a date, No2. The running balance follows the same order.
    q.exec("SELECT Janpay FROM Account ORDER BY GDate, No2");
    QList<double> list;
    while (q.next())
        list << q.value(0).toDouble();
    return list;
}

} // namespace

class TestAccountBookScreen : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // A Wednesday: the screen opens on Monday to Sunday of its week.
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        // A new folder and database for each test keep one test's entries out of another's
        // balances.
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup()
    {
        m_dir.reset();
        Clock::clearFixed();
    }

    void listsTheWeekInBookOrderWithItsSums()
    {
        add("2026-12-10", 500000, 0, "지난주 회비");
        add("2026-12-15", 100000, 0, "첫째");
        // Entered after an entry of the 15th yet listed before it: the date outranks the order of
        // entry.
        add("2026-12-14", 0, 20000, "월요일 지출");
        add("2026-12-15", 0, 30000, "둘째");
        add("2026-12-15", 5000, 0, "셋째");
        // The Monday after the shown week, the first day that has to be left out.
        add("2026-12-21", 1000, 0, "다음주");
        recompute();
        TFrmAccount screen;
        QCOMPARE(screen.windowTitle(), "금전출납부");
        QCOMPARE(screen.sDate->text(), "2026-12-14");
        QCOMPARE(screen.eDate->text(), "2026-12-20");
        QCOMPARE(visibleTitles(screen.DBGrid1),
                 QStringList({"월일", "코드", "계정명", "출납 내용", "수입 금액", "지출 금액", "잔 액"}));
        // The balances checked next run from the 500,000 of the 10th: - 20,000 = 480,000, +
        // 100,000 = 580,000, - 30,000 = 550,000, + 5,000 = 555,000.
        QCOMPARE(column(screen, "출납 내용"), QStringList({"월요일 지출", "첫째", "둘째", "셋째"}));
        // The balance carries everything before the period.
        QCOMPARE(column(screen, "잔 액"), QStringList({"480,000", "580,000", "550,000", "555,000"}));
        // The footer is the period's own: the carried balance plays no part.
        QCOMPARE(screen.lblInpay->text(), "105,000");
        QCOMPARE(screen.lblOutpay->text(), "50,000");
        QCOMPARE(screen.lblDifference->text(), "55,000");

        screen.sDate->setText("2026-12-01");
        screen.eDate->setText("2026-12-31");
        screen.btnTerm->click();
        QCOMPARE(column(screen, "출납 내용").size(), 6);
        // The six entries bring 606,000 in and 50,000 out.
        QCOMPARE(screen.lblDifference->text(), "556,000");

        // The start now lies after the end, 2026-12-31. Such a period lists nothing, and the sums
        // go to 0 instead of keeping the old figures.
        screen.sDate->setText("2027-01-01");
        screen.btnTerm->click();
        QCOMPARE(column(screen, "출납 내용"), QStringList());
        QCOMPARE(screen.lblInpay->text(), "0");
        QCOMPARE(screen.lblDifference->text(), "0");
    }

    void deletesOneEntryAndRecomputes()
    {
        add("2026-12-14", 100000, 0, "회비");
        add("2026-12-15", 0, 30000, "청소");
        add("2026-12-16", 5000, 0, "음료");
        recompute();
        ScriptedMessages messages;
        TFrmAccount screen;
        showActive(&screen);
        // Row 1 is the expense in the middle, so the entry after it needs a new balance once this
        // one is gone.
        screen.DBGrid1->selectRow(1);
        messages.answerNo();
        QTest::keyClick(screen.DBGrid1, Qt::Key_Delete);
        QCOMPARE(messages.shown, QStringList({"출납내용을 삭제합니다.\r\r정말로 삭제 할까요?"}));
        QCOMPARE(column(screen, "출납 내용").size(), 3);

        messages.answerYes();
        screen.btnDelete->click();
        QCOMPARE(column(screen, "출납 내용"), QStringList({"회비", "음료"}));
        // Without a recompute the second balance would still be 75,000, its figure from before the
        // delete.
        QCOMPARE(balances(), QList<double>({100000, 105000}));
        QCOMPARE(column(screen, "잔 액"), QStringList({"100,000", "105,000"}));
        // The cursor keeps its row number and so lands on the entry that followed the deleted one.
        QCOMPARE(screen.DBGrid1->currentIndex().row(), 1);
        QVERIFY(screen.pnlRefresh->isHidden());
    }

    void refreshBringsStaleBalancesUpToDate()
    {
        add("2026-12-14", 100000, 0, "회비");
        add("2026-12-15", 0, 30000, "청소"); // saved with "계속F8": stale
        TFrmAccount screen;
        // Opening the screen shows the stored balances as they are; the button does the recompute.
        QCOMPARE(column(screen, "잔 액"), QStringList({"0", "0"}));
        screen.btnReFresh->click();
        QCOMPARE(column(screen, "잔 액"), QStringList({"100,000", "70,000"}));
        QCOMPARE(screen.barRefresh->value(), 2);
        QCOMPARE(screen.barRefresh->maximum(), 2);
    }

    void periodDelete()
    {
        add("2026-12-01", 100000, 0, "회비");
        add("2026-12-02", 0, 30000, "청소");
        add("2026-12-14", 5000, 0, "음료");
        add("2026-12-15", 0, 1000, "휴지"); // stale until the dialog closes
        recompute();
        ScriptedMessages messages;
        TFrmAccount screen;

        // A bad date keeps the dialog open; "아니오" closes it; either way the book
        // is recomputed.
        onNextModal<TFrmAcDelete>([&](TFrmAcDelete &d) {
            QCOMPARE(d.windowTitle(), "기간 자료 삭제");
            d.sDate->setText("2026-12-32");
            d.btndelete->click();
            QVERIFY(d.isVisible());
            QCOMPARE(messages.shown.last(), "기간을 정확히 선택하세요");
            d.sDate->setText("2026-12-01");
            d.eDate->setText("2026-12-07");
            messages.answerNo();
            d.btndelete->click();
            QVERIFY(!d.isVisible());
        });
        screen.btnAcDelete->click();
        QCOMPARE(messages.shown.last(), "선택한 기간의 자료를 삭제합니다.\r\r삭제 할까요?.");
        // "아니오" deletes nothing, so the book still runs 100000, - 30000, + 5000, - 1000.
        QCOMPARE(balances(), QList<double>({100000, 70000, 75000, 74000}));

        onNextModal<TFrmAcDelete>([&](TFrmAcDelete &d) {
            d.sDate->setText("2026-12-01");
            d.eDate->setText("2026-12-07");
            messages.answerYes();
            d.btndelete->click();
        });
        // The period's two entries give way to one entry of code 0000 holding their sums, 100000
        // in and 30000 out. The balances become 5000, 5000 - 1000 = 4000 and 4000 + 70000 = 74000,
        // the same end as before.
        screen.btnAcDelete->click();
        QSqlQuery q(QSqlDatabase::database(Connection));
        QVERIFY(
            q.exec("SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, Janpay FROM Account "
                   "ORDER BY GDate, No2"));
        // QString::number() on a double keeps six significant digits by default and would turn
        // 1000000 into 1e+06, so the amounts here stay below a million.
        QStringList book;
        while (q.next())
            book << QStringList{q.value(0).toString(),
                                q.value(1).toString(),
                                q.value(2).toString(),
                                q.value(3).toString(),
                                QString::number(q.value(4).toDouble()),
                                QString::number(q.value(5).toDouble()),
                                QString::number(q.value(6).toDouble())}
                        .join('|');
        // The carry-forward entry is dated today, so the final balance stays.
        QCOMPARE(book, QStringList({"2026-12-14|0001|회비|음료|5000|0|5000",
                                    "2026-12-15|0001|회비|휴지|0|1000|4000",
                                    "2026-12-16|0000|자료삭제|2026-12-01~2026-12-07|100000|30000|74000"}));
        QCOMPARE(column(screen, "출납 내용"), QStringList({"음료", "휴지", "2026-12-01~2026-12-07"}));
    }

    void exportsTheListedRows()
    {
        // More rows than the grid reads at once: the file gets them all.
        for (int i = 0; i < 300; ++i)
            add("2026-12-15", 1000 + i, 0, QString("회비 %1").arg(i));
        recompute();
        ScriptedMessages messages;
        TFrmAccount screen;
        screen.FlatSpeedButton1->click(); // cancelled: nothing written
        QVERIFY2(messages.offeredSaveName.endsWith("/file1"), qPrintable(messages.offeredSaveName));

        const QString chosen = m_dir->file("장부");
        // The chosen name has no extension; the export adds .csv, as the file opened next shows.
        messages.answerSaveFile(chosen, 1);
        screen.FlatSpeedButton1->click();
        QFile file(chosen + ".csv");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Drops the byte order mark, which would otherwise stick to the first title. Rows end in
        // CRLF, and SkipEmptyParts removes the empty piece after the last one.
        const QStringList lines =
            QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 301);
        QCOMPARE(lines.first(), "월일,코드,계정명,출납 내용,수입 금액,지출 금액,잔 액");
        // Amounts are written plain, 1000 where the grid shows 1,000, since a comma also separates
        // the cells.
        QCOMPARE(lines[1], "2026-12-15,0001,회비,회비 0,1000,0,1000");
        // Row i brings in 1000 + i, so the last balance is 300 * 1000 + (0 + 1 + ... + 299) =
        // 300000 + 44850 = 344850.
        QCOMPARE(lines.last(), "2026-12-15,0001,회비,회비 299,1299,0,344850");
        QVERIFY(messages.shown.isEmpty());
    }

private:
    // Holds the folder and its database from init() to cleanup(). The screens are locals of the
    // tests, so they are gone before it is reset.
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_MAIN(TestAccountBookScreen)
#include "test_account_book_screen.moc"
