/*
 * Prints a table view to a PDF with printGrid() and reads the file back as text, as placed words
 * and as an image. Each test fills Gomast, puts a query's rows into a QTableView with showRows(),
 * calls print() and then inspects the PDF. The clock is fixed for the whole class, since the first
 * page carries the print date, while the directory and data module are set up anew for each test.
 */
#include "app/ui/GridPrint.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "tests/support/PdfText.h"
#include "tests/support/PdfWords.h"
#include "tests/support/TestAppDir.h"

#include <QHeaderView>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace app;

namespace {

const double PageRightMm = 205; // A4 less its 5 mm margin

// Values follow from the row number so that a test can predict them: row 3 gets Gono 00003, the
// name 회원3, OutPay 3000 and MiPay 1234503.
void addMembers(int count, const QString &address = "서울시 중구")
{
    QSqlQuery q(QSqlDatabase::database(TDm::ConnectionName));
    q.prepare("INSERT INTO Gomast (Gono, Name, OutPay, MiPay, Juso11) VALUES (?, ?, ?, ?, ?)");
    for (int n = 1; n <= count; ++n) {
        q.addBindValue(QString("%1").arg(n, 5, 10, QChar('0')));
        q.addBindValue(n == 1 ? QString("홍길동") : QString("회원%1").arg(n));
        q.addBindValue(n * 1000);
        q.addBindValue(1234500.0 + n);
        q.addBindValue(address);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Words on one printed line, in this order, with blanks between them.
QRegularExpression line(const QStringList &words)
{
    // Each word is escaped and joined by " +", which matches blanks but no line break, so the
    // words have to be neighbours on one line.
    QStringList parts;
    for (const QString &word : words)
        parts << QRegularExpression::escape(word);
    return QRegularExpression(parts.join(" +"), QRegularExpression::MultilineOption);
}

// Needs an exact match and returns the first one in list order, or nullptr, so the result is
// tested before its position is read.
const PdfWord *findWord(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

} // namespace

class TestGridPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<QTableView> m_grid;

    QString pdfPath() const { return m_dir->file("grid.pdf"); }

    // The grid on QrAnalyze's rows, numbers shown as the viewer shows them.
    void showRows(const QString &sql, const QStringList &captions = {})
    {
        FreeQuery *query = Dm->QrAnalyze;
        query->setSql(sql);
        QVERIFY2(query->open(), qPrintable(query->lastError()));
        query->model()->setFormatNumbers(true);
        // Captions go by model column, not by place on the screen; columns past the end of the
        // list keep the heading they had.
        for (int column = 0; column < captions.size(); ++column)
            query->model()->setHeaderData(column, Qt::Horizontal, captions[column]);
        m_grid = std::make_unique<QTableView>();
        m_grid->setModel(query->model());
    }

    // A failure is only logged here. The count then stays 0 unless printGrid() has set it, and the
    // caller's check on the pages fails.
    int print(const QString &title)
    {
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(pdfPath());
        int pages = 0;
        QString error;
        if (!printGrid(&pdf, m_grid.get(), title, &pages, &error))
            qWarning() << error;
        return pages;
    }

private slots:
    void initTestCase()
    {
        installAppearance();
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(9, 30)));
    }
    void cleanupTestCase() { Clock::clearFixed(); }
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup()
    {
        // The view shows a model that belongs to Dm's query, so it goes before the directory the
        // data module was opened in.
        m_grid.reset();
        m_dir.reset();
    }

    void theVisibleColumnsPrintAsShown()
    {
        addMembers(3);
        showRows("SELECT Gono, Name, MiPay, Juso11, OutPay FROM Gomast ORDER BY Gono",
                 {"회원번호", "성명", "미수금액", "자택주소1", "매출금액"});
        QHeaderView *header = m_grid->horizontalHeader();
        header->moveSection(2, 1); // 미수금액 before 성명
        // Hiding goes by model column, so 3 is still 자택주소1 after the move. What is left reads
        // 회원번호, 미수금액, 성명, 매출금액.
        m_grid->setColumnHidden(3, true);
        for (int column = 0; column < 5; ++column)
            m_grid->setColumnWidth(column, 100);

        QCOMPARE(print("회원 등록 현황[2026-12-01~2026-12-31]"), 1);
        const QStringList pages = pdfPages(pdfPath());
        QCOMPARE(pages.size(), 1);
        const QString &page = pages[0];
        // indexOf() gives -1 for missing text, so the chain of comparisons below demands all three
        // texts and their order down the page.
        const qsizetype title = page.indexOf("회원 등록 현황[2026-12-01~2026-12-31]");
        const qsizetype printedOn = page.indexOf("출력일 : 2026-12-15");
        const qsizetype captions = page.indexOf(line({"회원번호", "미수금액", "성명", "매출금액"}));
        QVERIFY2(title >= 0 && printedOn > title && captions > printedOn, qPrintable(page));
        QVERIFY(page.contains(line({"00001", "1,234,501", "홍길동", "1,000"})));
        QVERIFY(page.contains(line({"00003", "1,234,503", "회원3", "3,000"})));
        QVERIFY(!page.contains("자택주소1"));
        QVERIFY(!page.contains("서울시"));
        QVERIFY(page.contains("Page. 1"));

        // 미수금액 stands just before 성명: its numbers to the right of its cell,
        // the names from the left of theirs, a cell's padding on each side of the rule.
        const QList<PdfWord> words = pdfWords(pdfPath()).value(0);
        const PdfWord *number = findWord(words, "1,234,501");
        const PdfWord *name = findWord(words, "홍길동");
        QVERIFY(number && name);
        // Had either column been aligned the other way, the blank rest of its cell would widen
        // this gap.
        const double gap = name->mm.left() - number->mm.right();
        QVERIFY2(gap > 0.5 && gap < 3, qPrintable(QString::number(gap)));
    }

    void everyPageHasTheCaptionsAndItsNumber()
    {
        // More rows than the query model reads at once.
        const int rows = 300;
        addMembers(rows);
        showRows("SELECT Gono, Name, OutPay FROM Gomast ORDER BY Gono", {"회원번호", "성명", "매출금액"});

        const int pageCount = print("회원 등록 현황");
        // At least three pages, so that one which is neither first nor last is checked too.
        QVERIFY(pageCount > 2);
        const QStringList pages = pdfPages(pdfPath());
        QCOMPARE(pages.size(), pageCount);
        // Finds member rows by the five-digit Gono at the start of a line; captions, title and
        // footer do not begin that way.
        const QRegularExpression member("^ *\\d{5} ", QRegularExpression::MultilineOption);
        int printedRows = 0;
        for (int n = 0; n < pageCount; ++n) {
            QVERIFY2(pages[n].contains(line({"회원번호", "성명", "매출금액"})), qPrintable(pages[n]));
            // The end anchor keeps "Page. 10" from passing as page 1.
            QVERIFY2(pages[n].contains(QRegularExpression(QString("Page\\. %1\\s*$").arg(n + 1))),
                     qPrintable(pages[n]));
            QCOMPARE(pages[n].contains("출력일"), n == 0);
            printedRows += int(pages[n].count(member));
        }
        QCOMPARE(printedRows, rows);
        QVERIFY(pages.last().contains(line({"00300", "회원300", "300,000"})));
        // The footer stands at the foot of the page.
        const PdfWord *footer = findWord(pdfWords(pdfPath()).value(1), "Page.");
        QVERIFY(footer);
        QVERIFY2(footer->mm.top() > 280, qPrintable(QString::number(footer->mm.top())));
    }

    void aWideGridFitsThePageWidth()
    {
        addMembers(3, "서울특별시 서초구 서초대로 일천이백삼십사번길 가나다라마바사 아파트 101동 1001호");
        showRows("SELECT * FROM Gomast ORDER BY Gono");
        const int juso = Dm->QrAnalyze->model()->record().indexOf("Juso11");
        // This column and the last one get 1500 pixels between them, so the grid cannot keep its
        // size and still fit the page.
        m_grid->setColumnWidth(juso, 900);
        const int lastColumn = m_grid->model()->columnCount() - 1;
        m_grid->setColumnWidth(lastColumn, 600);
        QCOMPARE(print("회원 등록 현황"), 1);

        // The last column's caption starts on the page (the grid shrinks to fit,
        // and past the smallest size its texts are cut)...
        const QString lastCaption = m_grid->model()->headerData(lastColumn, Qt::Horizontal).toString();
        bool captionShown = false;
        for (const PdfWord &word : pdfWords(pdfPath()).value(0)) {
            // A cut caption ends in "…" (U+2026), which is taken off before comparing with the
            // full one. A word that was nothing but the ellipsis becomes empty, and an empty text
            // is the start of any caption, hence the check below.
            const QString start = QString(word.text).remove(QChar(0x2026));
            if (!start.isEmpty() && lastCaption.startsWith(start) && word.mm.left() > 150 &&
                word.mm.left() < PageRightMm)
                captionShown = true;
        }
        QVERIFY2(captionShown, qPrintable(lastCaption));
        // The long address is cut as the grid shows it, with "…" at its end.
        const QString page = pdfPages(pdfPath()).value(0);
        QVERIFY2(page.contains(QRegularExpression("서울특별시 [^\\n…]*…")), qPrintable(page));
        QVERIFY(!page.contains("1001호"));
        // ...and nothing, the long addresses included, is printed right of the margin.
        const QString png = m_dir->file("page");
        // At 100 dots per inch a page 210 mm wide is about 827 pixels, near 4 per millimetre, so
        // the half millimetre allowed below is about 2 pixels. With -singlefile the image is
        // page.png, without a page number.
        QCOMPARE(QProcess::execute("pdftoppm", {"-r", "100", "-gray", "-png", "-singlefile", pdfPath(), png}),
                 0);
        const QImage image(png + ".png");
        QVERIFY(!image.isNull());
        const double dotsPerMm = image.width() / 210.0;
        int rightmostInk = 0;
        // Each row is scanned from the right edge only down to the best column so far, so
        // rightmostInk can only grow.
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() - 1; x > rightmostInk; --x)
                if (qGray(image.pixel(x, y)) < 128) {
                    rightmostInk = x;
                    break;
                }
        QVERIFY2(rightmostInk / dotsPerMm < PageRightMm + 0.5,
                 qPrintable(QString::number(rightmostInk / dotsPerMm)));
        QVERIFY(rightmostInk / dotsPerMm > PageRightMm - 1); // the grid's frame reaches it
    }
};

QTEST_MAIN(TestGridPrint)
#include "test_grid_print.moc"
