/*
 * Prints reports described by callbacks into a PDF, reads the text back page by page, and checks
 * where pages break and in what order the bands come. A test takes sampleReport() or fills a
 * BandReport itself, printed() runs it and returns the text of each page, and pageOf() finds the
 * page on which a line landed. The callbacks of one report share a Rows object: nextRow moves its
 * position and other callbacks read it. The expected pages follow from the band heights in
 * millimetres, so changing a height changes the numbers in the tests.
 */
#include "app/ui/BandReport.h"

#include "app/core/Clock.h"
#include "app/ui/Appearance.h"
#include "tests/support/PdfText.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace app;

namespace {

// Rows of a synthetic report: each row's group and its number.
struct Rows
{
    // Reports without groups fill this with empty strings; only the number of entries matters to
    // them.
    QStringList groups;
    // -1 stands before the first row, because nextRow moves on before it compares.
    int at = -1;
    // Detail rows printed since the last group header, which sets it back to 0.
    int groupRows = 0;
};

Band textBand(double height, const QString &text)
{
    // The text box takes the band's height but no more than 8: a 5 mm band gets a box of 5, a 20
    // mm band one of 8, so the text never reaches below its band.
    Band band{height};
    band.text({0, 0, 150, std::min(height, 8.0)}, text);
    return band;
}

// On A4 with 10 mm margins (277 mm of body): a 20 mm page header, a 15 mm
// title and a 7 mm column header, then rows of 10 mm, so 23 rows on the
// first page and 25 on each further one; a 10 mm summary.
BandReport sampleReport(const std::shared_ptr<Rows> &rows)
{
    BandReport report;
    report.name = "시험";
    // Going back to -1 lets the same report be started again from its first row.
    report.start = [rows](QString *) {
        rows->at = -1;
        return true;
    };
    // With two rows the position goes 0, 1, 2 and the third call ends the report; with none the
    // first call does.
    report.nextRow = [rows](QString *) { return ++rows->at < rows->groups.size(); };
    report.pageHeader = [](const ReportState &state) {
        return textBand(20,
                        QString("머리 %1쪽 %2").arg(state.page).arg(state.printed.toString("yyyy-MM-dd")));
    };
    report.title = [](const ReportState &) { return textBand(15, "제목"); };
    report.columnHeader = [](const ReportState &) { return textBand(7, "항목"); };
    report.detail = [](const ReportState &state) { return textBand(10, QString("행 %1").arg(state.rows)); };
    report.summary = [](const ReportState &state) {
        return textBand(10, QString("합계 %1행").arg(state.rows));
    };
    return report;
}

int pageOf(const QStringList &pages, const QString &text)
{
    // The lookahead refuses a further digit, so "행 2" is not found in "행 23". The text goes into
    // the pattern as it is and must not contain characters special to regular expressions. Pages
    // count from 1, and 0 means not found.
    for (int n = 0; n < pages.size(); ++n)
        if (pages[n].contains(QRegularExpression(text + "(?!\\d)")))
            return n + 1;
    return 0;
}

} // namespace

class TestBandReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QStringList printed(const BandReport &report, int *pages)
    {
        // Each call writes the same report.pdf, so fontsAndHangulReachThePdf() can inspect the
        // file after its own call. A failure is only logged here and has to show in the caller's
        // checks of pages and text.
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_dir.filePath("report.pdf"));
        QString error;
        if (!printReport(&pdf, report, pages, &error))
            qWarning() << error;
        return pdfPages(pdf.outputFileName());
    }

private slots:
    void initTestCase()
    {
        installAppearance(); // "굴림" as the desk prints it
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    }
    void cleanupTestCase() { Clock::clearFixed(); }

    void pagesBreakBeforeABandThatDoesNotFit_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("lastRowPage");
        // 23 + 25 + 12 rows: the third page uses 27 + 120 mm and still has room for the 10 mm
        // summary.
        QTest::newRow("summary under the last rows") << 60 << 3 << 3;
        // 23 + 25 rows: the second page is full at 27 + 250 = 277 mm, so the summary moves to a
        // third page, without any row.
        QTest::newRow("a full last page: the summary on a page of its own") << 48 << 3 << 2;
        // The 0 for the last row's page is not compared, since the row checks are skipped without
        // rows.
        QTest::newRow("no rows: the headings and the summary") << 0 << 1 << 0;
    }
    void pagesBreakBeforeABandThatDoesNotFit()
    {
        QFETCH(int, rowCount);
        QFETCH(int, pageCount);
        QFETCH(int, lastRowPage);
        const auto rows = std::make_shared<Rows>();
        for (int n = 0; n < rowCount; ++n)
            rows->groups << QString();
        int pages = 0;
        const QStringList text = printed(sampleReport(rows), &pages);
        QCOMPARE(pages, pageCount);
        QCOMPARE(text.size(), pageCount);
        for (int n = 0; n < pageCount; ++n) {
            QVERIFY2(text[n].contains(QString("머리 %1쪽 2026-12-15").arg(n + 1)), qPrintable(text[n]));
            QVERIFY(text[n].contains("항목"));
            QCOMPARE(text[n].contains("제목"), n == 0);
        }
        if (rowCount > 0) {
            // Row 23 ends at 42 + 230 = 272 mm; row 24 would need 282 of the 277 mm.
            QCOMPARE(pageOf(text, "행 23"), 1);
            QCOMPARE(pageOf(text, "행 24"), 2);
            QCOMPARE(pageOf(text, QString("행 %1").arg(rowCount)), lastRowPage);
        }
        QCOMPARE(pageOf(text, QString("합계 %1행").arg(rowCount)), pageCount);
    }

    void groupsGetHeadersAndFooters()
    {
        // A 17 mm page header leaves 260 mm: group A (a 5 mm header, 24 rows
        // and a 5 mm footer) leaves 10 mm, room for B's header but not its
        // first row, so both go to the next page.
        const auto rows = std::make_shared<Rows>();
        for (const auto &[group, count] : {std::pair{"A", 24}, {"B", 2}, {"C", 1}})
            for (int n = 0; n < count; ++n)
                rows->groups << group;
        BandReport report;
        report.start = [rows](QString *) {
            rows->at = -1;
            return true;
        };
        report.nextRow = [rows](QString *) { return ++rows->at < rows->groups.size(); };
        // Read while the position is on a valid row; a changed value ends one group and begins the
        // next.
        report.groupKey = [rows] { return QVariant(rows->groups[rows->at]); };
        report.pageHeader = [](const ReportState &state) {
            return textBand(17, QString("%1쪽").arg(state.page));
        };
        // Starts the count afresh, so the footer of the previous group has to be printed first, or
        // its subtotal would read 0.
        report.groupHeader = [rows](const ReportState &) {
            rows->groupRows = 0;
            return textBand(5, "그룹 " + rows->groups[rows->at]);
        };
        // The first number starts again in each group and the second runs through the report, so
        // B's first row reads "1-25" after the 24 rows of A.
        report.detail = [rows](const ReportState &state) {
            ++rows->groupRows;
            return textBand(10, QString("%1-%2").arg(rows->groupRows).arg(state.rows));
        };
        // A group is known to be over only when the next row has been fetched, so the position is
        // already past it, perhaps past the end. The footer therefore uses the count and not the
        // row.
        report.groupFooter = [rows](const ReportState &) {
            return textBand(5, QString("소계 %1건").arg(rows->groupRows));
        };
        int pages = 0;
        const QStringList text = printed(report, &pages);
        QCOMPARE(pages, 2);
        const QString all = text.join("\n");
        const QStringList order{"그룹 A", "1-1",      "24-24",  "소계 24건", "그룹 B",  "1-25",
                                "2-26",   "소계 2건", "그룹 C", "1-27",      "소계 1건"};
        qsizetype from = 0;
        for (const QString &expected : order) {
            // Each search starts where the previous text was found, so the same words earlier in
            // the report do not count.
            from = all.indexOf(expected, from);
            QVERIFY2(from >= 0, qPrintable(expected + " missing or out of order:\n" + all));
        }
        QCOMPARE(pageOf(text, "소계 24건"), 1);
        QCOMPARE(pageOf(text, "그룹 B"), 2);
    }

    void fontsAndHangulReachThePdf()
    {
        const auto rows = std::make_shared<Rows>();
        rows->groups << QString();
        int pages = 0;
        const QStringList text = printed(sampleReport(rows), &pages);
        QVERIFY(!text.isEmpty() && text[0].contains("제목"));
        QProcess fonts;
        // pdffonts and pdfinfo must be installed; if one cannot be started, waiting for it returns
        // false and the test fails.
        fonts.start("pdffonts", {m_dir.filePath("report.pdf")});
        QVERIFY(fonts.waitForFinished());
        QVERIFY2(fonts.readAllStandardOutput().contains("NanumGothic"), "굴림 is printed in NanumGothic");
        QProcess info;
        info.start("pdfinfo", {m_dir.filePath("report.pdf")});
        QVERIFY(info.waitForFinished());
        QVERIFY(info.readAllStandardOutput().contains("(A4)"));
    }

    void failuresAreReported()
    {
        BandReport refused;
        refused.start = [](QString *error) {
            *error = "읽을 수 없습니다.";
            return false;
        };
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(m_dir.filePath("refused.pdf"));
        QString error;
        QVERIFY(!printReport(&pdf, refused, nullptr, &error));
        QCOMPARE(error, "읽을 수 없습니다.");

        BandReport failing = sampleReport(std::make_shared<Rows>());
        // nextRow returns false both at the end of the rows and on a failure; the error text it
        // sets tells the two apart.
        failing.nextRow = [](QString *error) {
            *error = "연결이 끊겼습니다.";
            return false;
        };
        QVERIFY(!printReport(&pdf, failing, nullptr, &error));
        QCOMPARE(error, "연결이 끊겼습니다.");

        pdf.setOutputFileName(m_dir.filePath("no such folder/report.pdf"));
        // The text of the case before would otherwise satisfy the last check.
        error.clear();
        QVERIFY(!printReport(&pdf, sampleReport(std::make_shared<Rows>()), nullptr, &error));
        QVERIFY(!error.isEmpty());
    }

    void previewIsMaximisedAndFitsThePage()
    {
        const auto rows = std::make_shared<Rows>();
        for (int n = 0; n < 60; ++n)
            rows->groups << QString();
        bool seen = false;
        // previewReport() blocks in a modal dialog, so the checks are queued for the dialog's
        // event loop, and reject() lets the call return. The flag shows afterwards that they
        // really ran.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *view = dialog->findChild<QPrintPreviewWidget *>();
            QVERIFY(view);
            seen = true;
            QVERIFY(dialog->windowState() & Qt::WindowMaximized);
            QCOMPARE(view->zoomMode(), QPrintPreviewWidget::FitInView);
            // The same 60 rows take three pages in print, so the preview must break them alike.
            QCOMPARE(view->pageCount(), 3);
            dialog->reject();
        });
        QString error;
        QVERIFY2(previewReport(nullptr, sampleReport(rows), &error), qPrintable(error));
        QVERIFY(seen);
    }
};

QTEST_MAIN(TestBandReport)
#include "test_band_report.moc"
