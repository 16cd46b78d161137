/*
 * Drives the ticket catalogue, the sale dialog and the printed ticket through their real widgets,
 * then checks the database, the recorded message boxes and a generated PDF. Most tests open a
 * fresh DeskFixture and hand a handler to onNextModal before the key press or click that opens a
 * dialog, because the dialog runs modally inside that call. The clock is fixed around each test,
 * so stored dates and times can be compared as literals. The paper test needs no desk: it lays out
 * a sale, prints it to a PDF and reads the page back with the external programs pdftotext and
 * pdffonts.
 */
#include "DeskFixture.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "app/ui/DataGrid.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/PrintJob.h"
#include "sales/core/TicketLayout.h"
#include "sales/core/Tickets.h"
#include "sales/ui/TFrmDayIn.h"
#include "sales/ui/TFrmDayInPrint.h"
#include "sales/ui/TFrmTicket.h"
#include "sales/ui/TFrmTicketInput.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"

#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace app;
using namespace sales;

namespace {
// pdftotext gives positions in points, 72 to the inch of 25.4 mm, so one point is about 0.353 mm
// and 72 points are 25.4 mm.
constexpr double MmPerPoint = 25.4 / 72;

// A line of a PDF page as pdftotext reads it, in millimetres from the paper's top-left corner.
struct PdfLine
{
    double left = 0;
    double top = 0;
    double height = 0;
    QString text = {};
};

// The page's lines, top to bottom, their blanks simplified. Qt writes the font's blank
// glyph as U+0001 in the PDF's text map, so a blank may read as that character.
QList<PdfLine> pdfLines(const QString &pdf)
{
    QProcess run;
    run.start("pdftotext", {"-bbox", pdf, "-"});
    // A tool that is missing, times out or ends with an error gives an empty list. The caller
    // compares the texts first, so such a failure shows up there as a mismatch.
    if (!run.waitForFinished() || run.exitCode() != 0)
        return {};
    // One match per word: group 1 is the left edge, 2 the top, 3 the bottom, 4 the text. The right
    // edge is matched but not captured. The pattern is static and so compiled once.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</word>)re");
    QList<PdfLine> lines;
    for (const QRegularExpressionMatch &m :
         word.globalMatch(QString::fromUtf8(run.readAllStandardOutput()))) {
        const double top = m.captured(2).toDouble() * MmPerPoint;
        const QString text = m.captured(4).replace(QChar(1), ' ');
        // A word whose top is within 0.5 mm of the last line's top joins that line: after a line
        // at 8.0 mm, a word at 8.2 is added and one at 13.0 starts a new line. Only the last line
        // is compared, so the words have to arrive line by line. The line keeps the left edge and
        // height of its first word.
        if (!lines.isEmpty() && std::abs(lines.last().top - top) < 0.5) {
            lines.last().text = (lines.last().text + ' ' + text).simplified();
            continue;
        }
        // A first word of nothing but blanks becomes an empty text here but still sets the line's
        // left edge; the blank that joining adds is trimmed by simplified() above.
        lines.append({m.captured(1).toDouble() * MmPerPoint, top, m.captured(3).toDouble() * MmPerPoint - top,
                      text.simplified()});
    }
    return lines;
}
} // namespace

// Qt Test runs initTestCase once, then each test slot between init and cleanup. A slot ending in
// _data supplies the rows for the test of the same name, which runs once per row.
class TestTickets : public QObject
{
    Q_OBJECT
private slots:
    // Both settings hold for the whole process, so they are made once, before the first screen or
    // printer is used.
    void initTestCase()
    {
        installAppearance(); // "굴림체" as the desk prints it
        // No print server: the default printer is missing, as on a desk whose printer is not set up.
        qputenv("CUPS_SERVER", QFile::encodeName(m_noServer.filePath("cups.sock")));
    }
    // The rows and the ticket checked below carry this moment: Friday, 2024-03-15, 09:00.
    void init() { Clock::setFixed(DeskFixture::Now); }
    void cleanup() { Clock::clearFixed(); }

    // The catalogue from the keys: Insert numbers after the highest code, Enter edits, Delete asks.
    void catalogue()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // Takes the place of the message boxes: shown collects their texts, and answerNo or
        // answerYes sets the reply to the next question.
        ScriptedMessages messages;
        TFrmTicket screen;
        showActive(&screen);
        QCOMPARE(screen.windowTitle(), "입장권 등록");
        QCOMPARE(visibleTitles(screen.DBGrid), QStringList({"코드", "프로그램명", "금액"}));

        // With the catalogue empty the first code is 0001, and its box is read-only, so the number
        // cannot be typed over. The price is entered with a grouping comma and has to reach the
        // table as plain 5000.
        onNextModal<TFrmTicketInput>([](TFrmTicketInput &form) {
            QCOMPARE(form.windowTitle(), "입장권 [추가/수정]");
            QCOMPARE(form.edtProgramCode->text(), "0001");
            QVERIFY(form.edtProgramCode->isReadOnly());
            QCOMPARE(form.edtPay->text(), "0");
            form.edtProgramName->setText("일반 1일권");
            form.edtPay->setText("5,000");
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGrid, Qt::Key_Insert);
        // Joining the columns lets one comparison cover the row. A NULL in one of them would make
        // the whole string NULL and so fail the check.
        QCOMPARE(desk.scalar(
                     "SELECT ProgramCode || ' ' || ProgramName || ' ' || CAST(Pay AS INTEGER) FROM Program2"),
                 "0001 일반 1일권 5000");

        // Another desk's kind with a higher code: the next one follows it.
        desk.otherDesk(
            "INSERT INTO Program2 (ProgramCode, ProgramName, Pay) VALUES ('0007', '어린이', 3000)");
        // The other desk wrote past this desk's table object, so the rows are read again. With
        // 0001 and 0007 present the next code is 0008: one past the highest, neither the gap at
        // 0002 nor the row count plus one, 0003.
        QVERIFY(desk.dm->DbTicket->refresh());
        onNextModal<TFrmTicketInput>([](TFrmTicketInput &form) {
            QCOMPARE(form.edtProgramCode->text(), "0008");
            form.btnCancel->click();
        });
        QTest::keyClick(screen.DBGrid, Qt::Key_Insert);
        // Still the two rows from before: the cancelled 0008 was not stored.
        QCOMPARE(desk.count("Program2"), 2);

        // Enter in the grid edits the table's current row, so that row is chosen first.
        QVERIFY(desk.dm->DbTicket->locate("ProgramCode", "0001"));
        onNextModal<TFrmTicketInput>([](TFrmTicketInput &form) {
            QCOMPARE(form.edtProgramName->text(), "일반 1일권");
            form.edtPay->setText("6000");
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGrid, Qt::Key_Return);
        QCOMPARE(desk.scalar("SELECT Pay FROM Program2 WHERE ProgramCode = '0001'").toDouble(), 6000.0);

        // The reply is set before the key press, as the question is asked and answered within it.
        messages.answerNo();
        QTest::keyClick(screen.DBGrid, Qt::Key_Delete);
        QCOMPARE(messages.shown, QStringList{"입장권을 삭제히시겠습니까?"});
        QCOMPARE(desk.count("Program2"), 2);
        messages.answerYes();
        QTest::keyClick(screen.DBGrid, Qt::Key_Delete);
        // The confirmed delete took the current row, still 0001 since the edit, and left the other
        // desk's 0007.
        QCOMPARE(desk.column("SELECT ProgramCode FROM Program2"), QStringList{"0007"});
    }

    // Leaving the person count: the count as the rule reads it, and the total from the price shown.
    void personCount_data()
    {
        QTest::addColumn<QString>("price"); // empty keeps the kind's 5000
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("countShown");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("refused");

        QTest::newRow("three persons") << ""
                                       << "3"
                                       << "3"
                                       << "15000" << false;
        QTest::newRow("cleared: one person") << ""
                                             << ""
                                             << "1"
                                             << "5000" << false;
        // Zero is an accepted count with a total of 0; it is the emptied box that turns into one
        // person.
        QTest::newRow("nobody") << ""
                                << "0"
                                << "0"
                                << "0" << false;
        // The price in the dialog counts, not the catalogue's: 3 x 4000 = 12000.
        QTest::newRow("overtyped price") << "4000"
                                         << "3"
                                         << "3"
                                         << "12000" << false;
        // A refused count stays in the box as typed, and the total keeps its opening value of 1 x
        // 5000.
        QTest::newRow("not a whole number") << ""
                                            << "1.5"
                                            << "1.5"
                                            << "5000" << true;
        QTest::newRow("below zero") << ""
                                    << "-2"
                                    << "-2"
                                    << "5000" << true;
    }
    void personCount()
    {
        QFETCH(QString, price);
        QFETCH(QString, count);
        QFETCH(QString, countShown);
        QFETCH(QString, total);
        QFETCH(bool, refused);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.insert("Program2", {{"ProgramCode", "0001"}, {"ProgramName", "일반"}, {"Pay", 5000}}));
        ScriptedMessages messages;

        // Capturing by reference works because the handler runs inside appendNew below, while
        // these locals still exist.
        onNextModal<TFrmDayInPrint>([&](TFrmDayInPrint &form) {
            showActive(&form);
            QCOMPARE(QApplication::focusWidget(), form.DBEdit3);
            // The focus goes to the price box and back again, as it would for a person typing
            // there, so leaving that box is part of the test too.
            if (!price.isEmpty()) {
                form.edtDanga->setFocus();
                form.edtDanga->setText(price);
                form.DBEdit3->setFocus();
            }
            form.DBEdit3->setText(count);
            // Return leaves the count box, which sets off the check of the count and the new
            // total.
            QTest::keyClick(form.DBEdit3, Qt::Key_Return);
            QCOMPARE(form.DBEdit3->number(), countShown);
            // number() gives the digits without grouping, 15000, where text() shows an amount as
            // 5,000.
            QCOMPARE(form.edtOutPay->number(), total);
            if (refused) {
                QCOMPARE(messages.shown, QStringList{"'인 원 수' 항목에는 0 이상의 정수를 입력하세요."});
                QCOMPARE(QApplication::focusWidget(), form.DBEdit3);
                // Saving it anyway is refused the same way, and the dialog stays.
                form.btnOk->click();
                QVERIFY(form.isVisible());
                // One message came from leaving the box, the second from the OK button.
                QCOMPARE(messages.shown.size(), 2);
            } else {
                QCOMPARE(messages.shown, QStringList());
                QCOMPARE(QApplication::focusWidget(), form.edtOutPay);
            }
        });
        // No data row completes a sale, so appendNew returns false and the table stays empty.
        QVERIFY(!TFrmDayInPrint::appendNew(nullptr));
        QCOMPARE(desk.count("Inout2"), 0);
    }

    // A sale from the sale screen: its row, then the screen closes. Cancel leaves it open.
    void saleWritesItsRow()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        ScriptedMessages messages;
        TFrmDayIn screen;
        showActive(&screen);
        QCOMPARE(screen.windowTitle(), "입장권 발매");
        QTest::keyClick(screen.DBGrid, Qt::Key_Return); // an empty catalogue sells nothing
        QVERIFY(screen.isVisible());

        desk.otherDesk("INSERT INTO Program2 (ProgramCode, ProgramName, Pay) VALUES ('0001', '일반', 5000)");
        QVERIFY(desk.dm->DbTicket->refresh());
        onNextModal<TFrmDayInPrint>([](TFrmDayInPrint &form) { form.btnCancel->click(); });
        QTest::keyClick(screen.DBGrid, Qt::Key_Return);
        QVERIFY(screen.isVisible());
        QCOMPARE(desk.count("Inout2"), 0);
        // Back in Browse, the table object holds no half-made row that could slip into the next
        // sale.
        QCOMPARE(desk.dm->DbInout2->state(), DataTable::State::Browse);

        onNextModal<TFrmDayInPrint>([](TFrmDayInPrint &form) {
            showActive(&form);
            QCOMPARE(form.windowTitle(), "입장권 출력");
            QCOMPARE(form.edtSangPumName->text(), "일반");
            QCOMPARE(form.edtDanga->text(), "5,000");
            QCOMPARE(form.DBEdit3->text(), "1");
            QCOMPARE(form.edtOutPay->text(), "5,000");
            // The name is changed from the catalogue's, so the stored row shows that the dialog's
            // text is what gets saved, while SangCode remains 0001.
            form.edtSangPumName->setText("일반 (단체)");
            form.DBEdit3->setFocus();
            form.DBEdit3->setText("3");
            QTest::keyClick(form.DBEdit3, Qt::Key_Return);
            form.btnOk->click();
        });
        // Five pixels right of the viewport's edge and below the row's top edge is a point inside
        // the first row. The events go to the viewport, the widget that receives an item view's
        // mouse input.
        const QPoint firstRow(5, screen.DBGrid->rowViewportPosition(0) + 5);
        // An item view reports a double click only on the row that was pressed before it, so a
        // single click comes first.
        QTest::mouseClick(screen.DBGrid->viewport(), Qt::LeftButton, {}, firstRow);
        QTest::mouseDClick(screen.DBGrid->viewport(), Qt::LeftButton, {}, firstRow);
        QVERIFY(!screen.isVisible());
        QCOMPARE(screen.result(), QDialog::Accepted);
        QCOMPARE(messages.shown, QStringList());
        // The weekday 금 is Friday, and the last number is the total, 3 x 5000 = 15000.
        QCOMPARE(
            desk.scalar("SELECT GDate || ' ' || GMonth || ' ' || GWeek || ' ' || GTime || ' ' || SangCode "
                        "|| ' ' || SangPumName || ' ' || CAST(Danga AS INTEGER) || ' ' || CAST(su AS "
                        "INTEGER) || ' ' || "
                        "CAST(OutPay AS INTEGER) FROM Inout2"),
            "2024-03-15 2024-03 금 09:00 0001 일반 (단체) 5000 3 15000");
    }

    // Only "SRP-350" prints; a job that cannot be printed is told after the sale is kept.
    void printerModels_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << "NONE" << QStringList();
        QTest::newRow("no layout for it") << "YJ_360S/T" << QStringList();
        QTest::newRow("SRP-350 without a default printer")
            << "SRP-350"
            << QStringList{
                   "입장권 판매는 저장되었으나 입장권을 인쇄하지 못했습니다.\r\r기본 프린터가 지정되어 "
                   "있지 않습니다."};
    }
    void printerModels()
    {
        QFETCH(QString, model);
        QFETCH(QStringList, shown);
        DeskFixture desk;
        QVERIFY(desk.open());
        desk.otherDesk("UPDATE Setup SET Printer = '" + model + "'");
        QVERIFY(desk.insert("Program2", {{"ProgramCode", "0001"}, {"ProgramName", "일반"}, {"Pay", 5000}}));
        // Makes sure this desk's table object has the model the other desk wrote; otherwise the
        // rows that expect no message could pass with another model in effect.
        QCOMPARE(desk.dm->DbSetUp->text("Printer"), model);
        ScriptedMessages messages;

        onNextModal<TFrmDayInPrint>([](TFrmDayInPrint &form) { form.btnOk->click(); });
        // The result tells of the sale, not of the paper: it is true even when the ticket could
        // not be printed.
        QVERIFY(TFrmDayInPrint::appendNew(nullptr));
        QCOMPARE(messages.shown, shown);
        QCOMPARE(desk.count("Inout2"), 1);
    }

    // The ticket as paper: its lines in order, each where the layout puts it within a millimetre.
    void printedTicket()
    {
        const TicketSale sale{"일반 1일권", 5000, 3, 15000};
        const QList<PageText> texts = ticketTexts(sale, "튼튼 헬스클럽", DeskFixture::Now);
        QTemporaryDir dir;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath("ticket.pdf"));
        // The last line starts at 38 mm and is about 3.5 mm high, so the ticket fits the 60 mm
        // page.
        pdf.setPageSize(QPageSize(QSizeF(80, 60), QPageSize::Millimeter));
        QString error;
        QVERIFY2(printPage(&pdf, TicketFont, texts, &error), qPrintable(error));

        const QList<PdfLine> lines = pdfLines(pdf.outputFileName());
        QStringList read;
        for (const PdfLine &line : lines)
            read << line.text;
        // This also fixes the number of lines at eight, which the loop below relies on when it
        // indexes the eight entries of placed.
        QCOMPARE(read, QStringList({"일 일 입 장 권", "종 목: 일반 1일권", "금 액: 5,000", "인원수: 3 명",
                                    "합 계: 15,000 원", "저희 튼튼 헬스클럽를", "이용해 주셔서 감사합니다.",
                                    "2024-03-15 09:00:00"}));
        // Top and font height in millimetres; every line, its leading blanks drawn, begins 1 mm from the
        // edge.
        const QList<std::pair<double, double>> placed{{1.0, 6.0},  {8.0, 4.0},  {13.0, 4.0}, {18.0, 4.0},
                                                      {23.0, 4.0}, {29.0, 3.0}, {33.0, 3.0}, {38.0, 3.5}};
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto [top, height] = placed[i];
            QVERIFY2(std::abs(lines[i].top - top) < 1, qPrintable(read[i]));
            QVERIFY2(std::abs(lines[i].height - height) < 1, qPrintable(read[i]));
            QVERIFY2(std::abs(lines[i].left - 1) < 1, qPrintable(read[i]));
        }

        QProcess fonts;
        fonts.start("pdffonts", {pdf.outputFileName()});
        QVERIFY(fonts.waitForFinished());
        // Another font of like size would pass the checks on text and place, so the font is also
        // looked for by name.
        QVERIFY(fonts.readAllStandardOutput().contains("NanumGothicCoding"));
    }

private:
    // A member, so that the directory named in CUPS_SERVER exists for as long as the tests run.
    QTemporaryDir m_noServer;
};

// Supplies main() with the application object. The moc output is included after it because the
// Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestTickets)
#include "test_tickets.moc"
