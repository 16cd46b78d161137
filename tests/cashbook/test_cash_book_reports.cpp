/*
 * Prints the cash book, the totals by account and the ledger to a PDF in the test's own directory,
 * then reads the text back page by page and looks for the expected lines in order. The tests enter
 * codes and entries first, since the reports read both from the database. The clock is fixed
 * because the printed time is among the expected lines. The last tests drive the print dialog,
 * with its report display replaced by a function that prints to the same PDF.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "app/ui/BandReport.h"
#include "app/ui/DateBox.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/ui/AccountReports.h"
#include "cashbook/ui/TFrmAccountPrint.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QButtonGroup>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace app;
using namespace cashbook;

namespace {

// Entries, codes and reports all go through this one named connection, which init opens before
// each test.
const QString Connection = TDm::ConnectionName;
using ReportMaker = BandReport (*)(const QString &, const QString &, const QString &);

// The checks in this helper and the next two return from the helper only. A failed insert marks
// the test as failed, but the test runs on with incomplete data.
void addCode(const QString &code, const QString &name, const QString &kind)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare("INSERT INTO Gaejung (GaejungCode, GaejungName, InorOut) VALUES (?, ?, ?)");
    q.addBindValue(code);
    q.addBindValue(name);
    q.addBindValue(kind);
    QVERIFY(q.exec());
}

void runSql(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    QVERIFY(q.exec());
}

void save(const Entry &entry)
{
    qint64 key = 0;
    QString error;
    QVERIFY2(saveEntry(Connection, entry, &key, &error), qPrintable(error));
}

// Words on one printed line, in this order, with blanks between them.
QRegularExpression line(const QStringList &words)
{
    QStringList parts;
    // The words are escaped so that the dots in "총 3 건 입니다." and the like are taken literally.
    for (const QString &word : words)
        parts << QRegularExpression::escape(word);
    // Only blanks may stand between the words, so a match cannot run on into the next line. The
    // ends are left open: a line may hold more before the first word and after the last.
    return QRegularExpression(parts.join(" +"), QRegularExpression::MultilineOption);
}

QString quoted(const QStringList &pages)
{
    return "\n" + pages.join("\n---- page ----\n");
}

} // namespace

class TestCashBookReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;

    // Prints to the file and returns its text, one string per page. A print that fails is only
    // warned about here; the caller notices it by the text or the page count. The file name is the
    // same each time, so the text has to be read before the next call.
    QStringList printed(const BandReport &report, int *pages = nullptr)
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_dir->file("report.pdf"));
        QString error;
        int count = 0;
        if (!printReport(&pdf, report, &count, &error))
            qWarning() << error;
        if (pages)
            *pages = count;
        return pdfPages(pdf.outputFileName());
    }

    // Lines that must appear in this order.
    static void expectInOrder(const QStringList &pages, const QList<QStringList> &lines)
    {
        const QString all = pages.join("\n");
        // Each search starts where the last match ended. Two equal rows thus need two printed
        // lines, and a line that stands above an earlier one is reported as missing.
        qsizetype from = 0;
        for (const QStringList &words : lines) {
            const QRegularExpressionMatch found = line(words).match(all, from);
            QVERIFY2(found.hasMatch(),
                     qPrintable(words.join(' ') + " missing or out of order:" + quoted(pages)));
            from = found.capturedEnd();
        }
    }

    // Codes 0001 "회비" and 0002 "운영비"; in January a carry-forward entry
    // of December, an entry under 0003 "비품" whose code was deleted since,
    // and 0001 renamed after its entries were made.
    void makeJanuaryBook()
    {
        // The codes come first, as the entries below are made under them; the deletion and the
        // renaming have to wait until those entries are stored.
        addCode("0001", "회비", "수입");
        addCode("0002", "운영비", "지출");
        addCode("0003", "비품", "지출");
        save({"2025-12-10", "0001", "회비", "12월 회비", 500000, 0});
        save({"2025-12-20", "0002", "운영비", "12월 전기", 0, 200000});
        QString error;
        // Replaces the two December entries by one under code 0000, dated 2 January, with an
        // income of 500,000 and an expense of 200,000. That brings December's amounts into the
        // January reports.
        QVERIFY2(deletePeriod(Connection, "2025-12-01", "2025-12-31", "2026-01-02", {}, &error),
                 qPrintable(error));
        save({"2026-01-05", "0001", "회비", "김회원", 100000, 0});
        save({"2026-01-10", "0003", "비품", "수건", 0, 7000});
        save({"2026-01-15", "0002", "운영비", "전기요금", 0, 30000});
        save({"2026-01-20", "0001", "회비", "이회원", 20000, 0});
        // Falls in February and must stay out of the January reports.
        save({"2026-02-01", "0001", "회비", "2월", 90000, 0});
        // These two statements change the list of codes only. The stored entries keep the code and
        // name they were made with, so a report can show whether it takes a name from the entry or
        // from the list.
        runSql("DELETE FROM Gaejung WHERE GaejungCode = ?", {"0003"});
        runSql("UPDATE Gaejung SET GaejungName = ? WHERE GaejungCode = ?", {"회원 회비", "0001"});
    }

private slots:
    void initTestCase() { installAppearance(); }
    void init()
    {
        // The reports print the current time, and the tests expect exactly 2026-12-15 09:30:05.
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5)));
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup()
    {
        m_dir.reset();
        // The fixed time is released after each test, so it does not outlast the test that set it.
        Clock::clearFixed();
    }

    void cashBookCarriesTheBalanceIn()
    {
        addCode("0001", "회비", "수입");
        addCode("0002", "운영비", "지출");
        // The entry before the period is not listed, but its 100,000 is in the first printed
        // balance: 100,000 - 30,000 = 70,000.
        save({"2026-01-05", "0001", "회비", "1월 회비", 100000, 0});
        save({"2026-02-03", "0001", "회비", "박회원", 1234567, 0});
        // Entered after the one of 3 February but dated earlier, so the report has to print it
        // first.
        save({"2026-02-01", "0002", "운영비", "전기요금", 0, 30000});
        save({"2026-02-03", "0002", "운영비", "물품", 0, 4000});
        save({"2026-03-02", "0001", "회비", "3월 회비", 50000, 0});

        int pages = 0;
        // The last line sums the period alone: 1,234,567 - 34,000 = 1,200,567. The last row shows
        // 1,300,567, because the running balance also holds the 100,000 from January.
        const QStringList text = printed(TFrmAccountReport1(Connection, "2026-02-01", "2026-02-28"), &pages);
        QCOMPARE(pages, 1);
        expectInOrder(text, {{"담당", "과장", "부장", "사장"},
                             {"현", "금", "출", "납", "부"},
                             {"2026-12-15 09:30:05"},
                             {"년월일", "계정코드", "계정명", "내용", "수입", "지출", "잔금"},
                             {"2026-02-01", "0002", "운영비", "전기요금", "0", "30,000", "70,000"},
                             {"2026-02-03", "0001", "회비", "박회원", "1,234,567", "0", "1,304,567"},
                             {"2026-02-03", "0002", "운영비", "물품", "0", "4,000", "1,300,567"},
                             {"총", "3", "건", "수입합계:", "1,234,567", "지출합계:", "34,000",
                              "잔금합계:", "1,200,567"}});
        QVERIFY(!text[0].contains("1월 회비"));
        QVERIFY(!text[0].contains("3월 회비"));
    }

    void totalsListEveryCodeTheEntriesCarry()
    {
        makeJanuaryBook();
        const QStringList text = printed(TFrmAccountReport2(Connection, "2026-01-01", "2026-01-31"));
        // The totals go by the entries, so the carry-forward under 0000 and the deleted code 0003
        // both have a line, and 0001 keeps the name stored with its entries. The last line adds up
        // the four: 620,000 - 237,000 = 383,000.
        expectInOrder(text, {{"계정별 합계"},
                             {"2026-12-15 09:30:05"},
                             {"계정코드", "계정명", "수입금액", "지출금액", "잔여금액"},
                             {"0000", "자료삭제", "500,000", "200,000", "300,000"},
                             {"0001", "회비", "120,000", "0", "120,000"},
                             {"0002", "운영비", "0", "30,000", "-30,000"},
                             {"0003", "비품", "0", "7,000", "-7,000"},
                             {"총", "4", "건입니다.", "620,000", "237,000", "383,000"}});
    }

    void ledgerGroupsTheListedAccounts()
    {
        makeJanuaryBook();
        const QStringList text = printed(TFrmAccountReport3(Connection, "2026-01-01", "2026-01-31"));
        // The ledger goes by the list of codes, so 0001 appears under its new name and the entries
        // of 0000 and 0003 are left out. Rows are numbered anew in each account, and the grand
        // total counts the 3 printed entries only.
        expectInOrder(text, {{"계정별 원장"},
                             {"2026-12-15 09:30:05"},
                             {"계정코드:", "0001", "계정명:", "회원 회비"},
                             {"1", "2026-01-05", "김회원", "100,000", "0"},
                             {"2", "2026-01-20", "이회원", "20,000", "0"},
                             {"소계", "총 2 건 입니다.", "수입소계", "120,000", "지출소계"},
                             {"계정코드:", "0002", "계정명:", "운영비"},
                             {"1", "2026-01-15", "전기요금", "0", "30,000"},
                             {"소계", "총 1 건 입니다.", "수입소계", "지출소계", "30,000"},
                             {"총계", "총 3 건 입니다.", "수입합계", "120,000", "지출합계", "30,000"}});
        const QString all = text.join("\n");
        // An empty subtotal prints nothing, not 0.
        QVERIFY2(all.contains(QRegularExpression("수입소계 +120,000 +지출소계 *$",
                                                 QRegularExpression::MultilineOption)),
                 qPrintable(all));
        QVERIFY2(all.contains(QRegularExpression("수입소계 +지출소계 +30,000")), qPrintable(all));
        // Amounts are printed with a comma after each thousand, so "0000" cannot turn up inside
        // one and would have to come from the code.
        for (const QString &left : QStringList{"자료삭제", "0000", "비품", "수건", "0003", "2월"})
            QVERIFY2(!all.contains(left), qPrintable(left));
    }

    void anEmptyPeriodPrintsHeadingsAndZeros_data()
    {
        // The three reports take the same arguments, so a data row can hold the function itself
        // and one test body serves them all.
        QTest::addColumn<ReportMaker>("report");
        QTest::addColumn<QList<QStringList>>("lines");
        // The balance total is 0 as well, although the book holds 100,000 from January: the
        // summary covers only the chosen period.
        QTest::newRow("cash book") << &TFrmAccountReport1
                                   << QList<QStringList>{{"현", "금", "출", "납", "부"},
                                                         {"년월일", "계정코드", "계정명"},
                                                         {"총", "0", "건", "수입합계:", "0", "지출합계:", "0",
                                                          "잔금합계:", "0"}};
        QTest::newRow("totals") << &TFrmAccountReport2
                                << QList<QStringList>{{"계정별 합계"},
                                                      {"계정코드", "계정명", "수입금액"},
                                                      {"총", "0", "건입니다.", "0", "0", "0"}};
        QTest::newRow("ledger") << &TFrmAccountReport3
                                << QList<QStringList>{
                                       {"계정별 원장"},
                                       {"총계", "총 0 건 입니다.", "수입합계", "0", "지출합계", "0"}};
    }
    void anEmptyPeriodPrintsHeadingsAndZeros()
    {
        QFETCH(ReportMaker, report);
        QFETCH(QList<QStringList>, lines);
        addCode("0001", "회비", "수입");
        // Lies before the period, so the book is not empty; only the period is.
        save({"2026-01-05", "0001", "회비", "1월 회비", 100000, 0});
        int pages = 0;
        const QStringList text = printed(report(Connection, "2026-03-01", "2026-03-31"), &pages);
        QCOMPARE(pages, 1);
        expectInOrder(text, lines);
        QVERIFY(!text.join("").contains("1월 회비"));
    }

    void aLongPeriodRunsOverPages_data()
    {
        QTest::addColumn<ReportMaker>("report");
        QTest::addColumn<QString>("everyPage");
        QTest::addColumn<QStringList>("lastRow");
        QTest::addColumn<QStringList>("summary");
        // 65 incomes of 2,000 and 65 expenses of 1,000 give 130,000 - 65,000 = 65,000, the balance
        // in the last row.
        QTest::newRow("cash book") << &TFrmAccountReport1 << "년월일"
                                   << QStringList{"2026-04-30", "0002",  "운영비", "항목 130",
                                                  "0",          "1,000", "65,000"}
                                   << QStringList{"총", "130", "건", "수입합계:", "130,000"};
        // The ledger prints account 0002 last, and item 130 is the 65th entry there, which is why
        // the row starts with 65. The grand total still counts all 130.
        QTest::newRow("ledger") << &TFrmAccountReport3 << "계정별 원장"
                                << QStringList{"65", "2026-04-30", "항목 130", "0", "1,000"}
                                << QStringList{"총계", "총 130 건 입니다.", "수입합계", "130,000"};
    }
    void aLongPeriodRunsOverPages()
    {
        QFETCH(ReportMaker, report);
        QFETCH(QString, everyPage);
        QFETCH(QStringList, lastRow);
        QFETCH(QStringList, summary);
        addCode("0001", "회비", "수입");
        addCode("0002", "운영비", "지출");
        QString error;
        for (int n = 1; n <= 130; ++n) {
            const bool income = n % 2 == 1;
            // Integer division spreads the entries over April without going back in time: n = 5
            // gives 4 * 30 / 130 = 0, still 1 April, n = 6 gives 1, and n = 130 gives 29, which is
            // 30 April.
            const Entry entry{QDate(2026, 4, 1).addDays((n - 1) * 30 / 130).toString(Qt::ISODate),
                              income ? "0001" : "0002",
                              income ? "회비" : "운영비",
                              QString("항목 %1").arg(n),
                              income ? 2000.0 : 0.0,
                              income ? 0.0 : 1000.0};
            qint64 key = 0;
            QVERIFY2(appendEntry(Connection, entry, &key, &error), qPrintable(error));
        }
        // appendEntry leaves the balances stale, so one recomputation after the loop brings all
        // 130 up to date before the cash book prints them.
        QVERIFY2(recomputeBalances(Connection, {}, &error), qPrintable(error));

        int pages = 0;
        const QStringList text = printed(report(Connection, "2026-04-01", "2026-04-30"), &pages);
        // The count that printReport gives has to agree with the pages found in the file.
        QCOMPARE(text.size(), pages);
        QVERIFY2(pages >= 3, qPrintable(quoted(text)));
        for (const QString &page : text)
            QVERIFY2(page.contains(everyPage), qPrintable(quoted(text)));
        QVERIFY2(text.last().contains(line(lastRow)), qPrintable(quoted(text)));
        QVERIFY2(text.last().contains(line(summary)), qPrintable(quoted(text)));
        // The summary belongs on the last page alone, so each page before it is searched too.
        for (int n = 0; n + 1 < pages; ++n)
            QVERIFY(!text[n].contains(line(summary)));
    }

    void theDialogChecksThePeriodAndPrintsTheChoice_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("heading");
        // The first column is the object name of a radio button, by which the test finds it in the
        // dialog.
        QTest::newRow("cash book") << "rbCashBook"
                                   << "출 납 부";
        QTest::newRow("totals") << "rbAccountTotals"
                                << "계정별 합계";
        QTest::newRow("ledger") << "rbLedger"
                                << "계정별 원장";
    }
    void theDialogChecksThePeriodAndPrintsTheChoice()
    {
        QFETCH(QString, choice);
        QFETCH(QString, heading);
        addCode("0001", "회비", "수입");
        save({"2026-02-05", "0001", "회비", "김회원", 70000, 0});
        ScriptedMessages messages;
        // The end date is a day that does not exist; the dialog opens with it all the same and
        // checks it only when OK is pressed.
        TFrmAccountPrint dialog(nullptr, "2026-02-01", "2026-02-30");
        QCOMPARE(dialog.windowTitle(), "인쇄");
        QVERIFY(dialog.rbCashBook->isChecked());
        QCOMPARE(dialog.sDate->text(), "2026-02-01");
        int shown = 0;
        QStringList text;
        // Takes the place of the report display. The text is taken during the call, while the
        // report passed by reference is sure to exist, and returning true lets the dialog close as
        // accepted.
        dialog.showReport = [&](QWidget *, const BandReport &report, QString *) {
            ++shown;
            text = printed(report);
            return true;
        };
        dialog.findChild<QRadioButton *>(choice)->setChecked(true);
        showActive(&dialog);

        dialog.btnOk->click(); // no 30 February
        QCOMPARE(messages.shown, QStringList{"기간을 설정하세요..."});
        QCOMPARE(shown, 0);
        // After a refusal the dialog stays open, so the dates can be corrected and OK pressed
        // again.
        QVERIFY(dialog.isVisible());
        // An empty date is refused in the same way, with a second message and no report.
        dialog.eDate->setText("");
        dialog.btnOk->click();
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(shown, 0);

        dialog.eDate->setText("2026-02-28");
        dialog.btnOk->click();
        QCOMPARE(shown, 1);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QVERIFY2(text.join("").contains(heading), qPrintable(quoted(text)));
        QVERIFY2(text.join("").contains("70,000"), qPrintable(quoted(text)));
    }

    void theDialogsKeys()
    {
        TFrmAccountPrint dialog(nullptr, "2026-02-01", "2026-02-28");
        showActive(&dialog);
        QCOMPARE(QApplication::focusWidget(), dialog.rbCashBook);
        // The arrow key moves within the group of radio buttons and checks the one it reaches.
        QTest::keyClick(dialog.rbCashBook, Qt::Key_Down);
        QVERIFY(dialog.rbAccountTotals->isChecked());
        // Three steps on from the checked radio button lead to the dates and the OK button. The
        // ledger's button is not among them, because a radio group is a single stop and the arrow
        // keys move inside it.
        QCOMPARE(focusOrder(&dialog, "rbAccountTotals", 3),
                 (QStringList{"rbAccountTotals", "sDate", "eDate", "btnOk"}));
        // The captions must be the accessible names of the two date boxes, so that a screen reader
        // can tell the start from the end.
        for (const QString &caption : QStringList{"에서", "까지"})
            QVERIFY(dialog.findChild<DateBox *>(caption == QString("에서") ? "sDate" : "eDate")
                        ->accessibleName() == caption);
        QTest::keyClick(dialog.eDate, Qt::Key_Escape);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(TestCashBookReports)
#include "test_cash_book_reports.moc"
