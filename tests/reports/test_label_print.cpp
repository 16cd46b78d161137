/*
 * Checks printed address labels by reading them back: the label window prints to a PDF file in
 * place of its preview, and the words found there are compared with the places where each label
 * item should lie. The printing tests keep one order: insert members, open the mailing list on the
 * data module's shared query, then make the window and press its print button. The last test
 * checks that the window closes that query again, whichever way it goes away.
 */
#include "reports/ui/TFrmLabelPrint.h"

#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "app/ui/BandReport.h"
#include "reports/core/ReportCatalogue.h"
#include "tests/support/PdfWords.h"
#include "tests/support/TestAppDir.h"

#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace app;
using namespace reports;

namespace {

// One row of the member table. The first postal code and address pair is the home one, the second
// the workplace, and dmto chooses between them.
struct Member
{
    QString gono;
    QString name;
    QString post1;
    QString juso11;
    QString juso12;
    QString post2;
    QString juso21;
    QString juso22;
    QString dmto;
};

void addMember(const Member &m, const QString &dmyn = "발송함")
{
    QSqlQuery q(QSqlDatabase::database(TDm::ConnectionName));
    q.prepare("INSERT INTO Gomast (Gono, Name, Post1, Juso11, Juso12, Post2, Juso21, Juso22, Dmto, Dmyn) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The placeholders are filled by position, so this order has to match the column list above,
    // with dmyn last.
    for (const QString &value :
         {m.gono, m.name, m.post1, m.juso11, m.juso12, m.post2, m.juso21, m.juso22, m.dmto})
        q.addBindValue(value);
    q.addBindValue(dmyn);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// The member list as the viewer opens it for report 101.
void openMailingList()
{
    FreeQuery *query = Dm->DmQuery;
    // The sort is appended to the report's own statement, so that statement has to end where an
    // ORDER BY may follow.
    query->setSql(findReport(101)->mailingSql + " ORDER BY Post1");
    QVERIFY2(query->open(), qPrintable(query->lastError()));
}

bool mailingListOpen()
{
    // An open result has columns even without rows, so the column count tells an empty list from a
    // closed one.
    return Dm->DmQuery->model()->columnCount() > 0;
}

// Label positions on a sheet: 2 columns of 8, down the first column first.
const int PerColumn = 8;
const int PerSheet = 16;

// Where a label item lies on its page, in millimetres: its box in the label,
// moved to the label's cell.
QRectF itemOnPage(int position, const QRectF &inLabel)
{
    // Position 9, for example, is on the first sheet in column 1, row 1, so its cell starts 106.5
    // mm from the left and 49.9 mm from the top.
    const int onSheet = position % PerSheet;
    const int column = onSheet / PerColumn;
    const int row = onSheet % PerColumn;
    const QPointF cell(5 + column * 101.5, 16 + row * 33.9);
    return inLabel.translated(cell);
}

// The words standing in a label item's box (their middles inside it, with
// half a millimetre of room for the glyphs' own boxes).
QStringList wordsIn(const QList<PdfWord> &page, const QRectF &box)
{
    QStringList words;
    for (const PdfWord &word : page)
        if (box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(word.mm.center()))
            words << word.text;
    return words;
}

// Left, top, width and height in millimetres from the label's corner. The closest two items, name
// and honorific, are 1.3 mm apart, so the half millimetre that wordsIn() adds on each side lets no
// word count for both.
const QRectF Juso1{10.0, 3.4, 80.0, 3.9};
const QRectF Juso2{10.0, 9.9, 80.0, 3.9};
const QRectF CardNo{10.1, 17.2, 27.0, 3.4};
const QRectF GName{39.5, 17.0, 34.0, 4.1};
const QRectF Honorific{74.8, 17.2, 12.8, 3.4};
const QRectF ZipCode{52.0, 22.7, 35.6, 5.3};
// As wide and high as the step from one cell to the next, so it covers all a label could print.
const QRectF WholeLabel{0, 0, 101.5, 33.9};

} // namespace

class TestLabelPrint : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestAppDir> m_dir;
    // Gives each printing a file of its own, so a second press in a test can't be judged by the
    // first one's PDF.
    int m_shown = 0;

    // The window's "출력", the sheet printed to a PDF file instead of the
    // preview; the words of each page.
    QList<QList<PdfWord>> printLabels(TFrmLabelPrint &form)
    {
        const QString path = m_dir->file(QString("labels%1.pdf").arg(++m_shown));
        // The path is captured by value, because the form keeps this function after printLabels()
        // has returned.
        form.showReport = [path](QWidget *, const BandReport &report, QString *error) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            pdf.setOutputFileName(path);
            return printReport(&pdf, report, nullptr, error);
        };
        // The printing has to be finished when click() returns, as the file is read right after
        // it.
        form.btnPrn->click();
        return pdfWords(path);
    }

    // Checks the member's label at that position: its number, name and the
    // honorific, with the given address lines and postal code.
    void checkLabel(const QList<QList<PdfWord>> &pages, int position, const Member &m, const QString &zip,
                    const QString &line1, const QString &line2)
    {
        // value() gives an empty page for a sheet that was not printed, so the label then fails
        // for its missing words and not on an index out of range.
        const QList<PdfWord> page = pages.value(position / PerSheet);
        const auto at = [&](const QRectF &item) { return wordsIn(page, itemOnPage(position, item)); };
        const QString where = QString(" at position %1").arg(position);
        QVERIFY2(at(CardNo) == QStringList{m.gono}, qPrintable(at(CardNo).join('|') + where));
        QVERIFY2(at(GName) == QStringList{m.name}, qPrintable(at(GName).join('|') + where));
        QVERIFY2(at(Honorific).join(' ') == "님 귀하", qPrintable(at(Honorific).join('|') + where));
        QCOMPARE(at(Juso1).join(' '), line1);
        QCOMPARE(at(Juso2).join(' '), line2);
        QCOMPARE(at(ZipCode).join(' '), zip);
        // The name ends at the right of its box, just before "님 귀하".
        const QRectF name = itemOnPage(position, GName);
        // In the label the name's box ends at 73.5 mm, so the name's right edge has to lie beyond
        // 72 mm.
        for (const PdfWord &word : page)
            if (word.text == m.name && name.contains(word.mm.center()))
                QVERIFY2(word.mm.right() > name.right() - 1.5, qPrintable(QString::number(word.mm.right())));
    }

private slots:
    void initTestCase() { installAppearance(); }
    void init()
    {
        // Runs before each data row too, so members added for one row don't turn up in the next.
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup() { m_dir.reset(); }

    void blanksComeFirstThenTheMembersInPostalOrder_data()
    {
        QTest::addColumn<int>("blanks");
        QTest::newRow("three blanks") << 3;
        // Fifteen blanks leave one place on the first sheet: the first member takes position 15,
        // the other four positions 16 to 19 on the second.
        QTest::newRow("a sheet less one: the members go on to a second sheet") << 15;
    }
    void blanksComeFirstThenTheMembersInPostalOrder()
    {
        QFETCH(int, blanks);
        // In postal order, while the member numbers are mixed, so a list sorted by number would
        // fail.
        const QList<Member> byPost{
            {"00004", "김민수", "100-011", "서울시중구", "1번지", "", "", "", ""},
            {"00002", "이영희", "200-022", "춘천시", "2번지", "", "", "", ""},
            {"00005", "박철수", "300-033", "대전시", "3번지", "", "", "", ""},
            {"00001", "최지은", "400-044", "대구시", "4번지", "", "", "", ""},
            {"00003", "정하늘", "500-055", "부산시", "5번지", "", "", "", ""},
        };
        // Inserted in yet another order, so the order of insertion can't pass for the sort either.
        for (const int n : {3, 0, 4, 2, 1})
            addMember(byPost[n]);
        // This postal code sorts before the others, so if the member were not left out, all five
        // labels would move on by one.
        addMember({"00006", "안보냄", "100-000", "서울시", "6번지", "", "", "", ""}, "발송안함");
        openMailingList();

        TFrmLabelPrint form(nullptr);
        QCOMPARE(form.windowTitle(), "DM 라벨 출력");
        // Room for the whole title beside the window manager's buttons.
        QVERIFY(form.minimumWidth() >= form.fontMetrics().horizontalAdvance(form.windowTitle()) + 150);
        form.SpinEdit1->setValue(blanks);
        const QList<QList<PdfWord>> pages = printLabels(form);
        // 3 + 5 labels fit on one sheet of 16; 15 + 5 need a second.
        QCOMPARE(pages.size(), blanks + 5 > PerSheet ? 2 : 1);
        for (int position = 0; position < blanks; ++position)
            QVERIFY2(wordsIn(pages[0], itemOnPage(position, WholeLabel)).isEmpty(),
                     qPrintable(QString("position %1").arg(position)));
        for (int n = 0; n < byPost.size(); ++n)
            checkLabel(pages, blanks + n, byPost[n], byPost[n].post1, byPost[n].juso11, byPost[n].juso12);
        // Nothing else on the sheets: five labels of six items.
        int words = 0;
        for (const QList<PdfWord> &page : pages)
            words += int(page.size());
        // The addresses have no blanks, so each item gives one entry, the honorific included.
        QCOMPARE(words, 5 * 6);
        QCOMPARE(form.Bar2->maximum(), blanks);
        QCOMPARE(form.Bar2->value(), blanks);
        QCOMPARE(form.Bar1->maximum(), 6);
        QCOMPARE(form.Bar1->value(), 6);
    }

    void dmtoChoosesTheAddress_data()
    {
        QTest::addColumn<QString>("dmto");
        QTest::addColumn<bool>("workFields");
        QTest::addColumn<bool>("workplace");
        QTest::newRow("empty: home") << "" << true << false;
        QTest::newRow("자택: home") << "자택" << true << false;
        QTest::newRow("직장: workplace") << "직장" << true << true;
        QTest::newRow("직장 with empty workplace fields: still the workplace") << "직장" << false << true;
        // The value is compared as a whole: with the blank behind it, it is no longer the
        // workplace value and falls back to home.
        QTest::newRow("직장 with a blank: home") << "직장 " << true << false;
    }
    void dmtoChoosesTheAddress()
    {
        QFETCH(QString, dmto);
        QFETCH(bool, workFields);
        QFETCH(bool, workplace);
        // In the row with empty workplace fields the expected lines are empty too, so a label that
        // fell back on the home address would fail.
        const Member m{"00001",
                       "홍길동",
                       "135-080",
                       "서울시강남구",
                       "역삼동",
                       workFields ? "150-010" : "",
                       workFields ? "서울시영등포구" : "",
                       workFields ? "여의도동" : "",
                       dmto};
        addMember(m);
        openMailingList();
        TFrmLabelPrint form(nullptr);
        const QList<QList<PdfWord>> pages = printLabels(form);
        if (workplace)
            checkLabel(pages, 0, m, m.post2, m.juso21, m.juso22);
        else
            checkLabel(pages, 0, m, m.post1, m.juso11, m.juso12);
    }

    void aMemberWithoutPostalCodeStillGetsALabel()
    {
        // The empty code is also the sort key; the member has to stay on the list, with nothing
        // printed in the postal code's box.
        const Member m{"00007", "우편없음", "", "강원도평창군", "대관령면", "", "", "", "자택"};
        addMember(m);
        openMailingList();
        TFrmLabelPrint form(nullptr);
        checkLabel(printLabels(form), 0, m, "", m.juso11, m.juso12);
    }

    void eachPressPrintsTheSheetAfresh()
    {
        const Member m{"00001", "홍길동", "135-080", "서울시강남구", "역삼동", "", "", "", ""};
        addMember(m);
        openMailingList();
        TFrmLabelPrint form(nullptr);
        form.SpinEdit1->setValue(2);
        checkLabel(printLabels(form), 2, m, m.post1, m.juso11, m.juso12);
        // The same list again, with the blanks as they are now.
        form.SpinEdit1->setValue(0);
        // The first printing has been through the whole list, so this one has to begin again at
        // its first row.
        const QList<QList<PdfWord>> again = printLabels(form);
        QCOMPARE(again.size(), 1);
        // Six entries are exactly one label, so nothing is left of the one printed at position 2.
        QCOMPARE(again[0].size(), 6);
        checkLabel(again, 0, m, m.post1, m.juso11, m.juso12);
    }

    void closingTheWindowClosesTheMailingList_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("닫기") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("destroyed") << 2;
    }
    void closingTheWindowClosesTheMailingList()
    {
        QFETCH(int, how);
        addMember({"00001", "홍길동", "135-080", "서울시", "역삼동", "", "", "", ""});
        openMailingList();
        QVERIFY(mailingListOpen());
        // Held by pointer so that the third way can destroy the window in mid-test; the pointer is
        // then null, which the last check allows for.
        auto form = std::make_unique<TFrmLabelPrint>(nullptr);
        // Shown first, as otherwise the window would count as not visible without having been
        // closed.
        form->show();
        if (how == 0)
            form->BitBtn3->click();
        else if (how == 1)
            QTest::keyClick(form.get(), Qt::Key_Escape);
        else
            form.reset();
        // The query belongs to the data module and outlives the window, so it stays open unless
        // the window closes it.
        QVERIFY(!mailingListOpen());
        if (form)
            QVERIFY(!form->isVisible());
    }
};

QTEST_MAIN(TestLabelPrint)
#include "test_label_print.moc"
