/*
 * Drives the dashboard window against a small database and a fixed clock, and checks what its user
 * would see: chart titles, bar amounts, the focused widget and the files a chart saves. init fixes
 * the date first, then opens a database in a directory of its own and inserts four rows, from
 * which the expected figures follow. A screen is built only after that, inside each test, and
 * cleanup drops the directory and frees the clock again.
 */
#include "reports/ui/TFrmDashboard.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Appearance.h"
#include "reports/ui/ChartPanel.h"
#include "tests/support/PdfText.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedBarSeries>
#include <QTest>

#include <memory>

using namespace app;
using namespace reports;

namespace {

// A failed QVERIFY2 records the failure and returns from this helper only, so init still goes on
// to its next line.
void insert(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(TDm::ConnectionName));
    QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
}

// The takings chart's amount of one source on one day of its month.
double taken(const ChartPanel *panel, const QString &source, int day)
{
    const auto *series = qobject_cast<QStackedBarSeries *>(panel->chart()->series().value(0));
    if (!series)
        return -1;
    // Values are stored by day from index 0, so day 5 is read at index 4. The result -1 means that
    // the chart has no such source, while 0 is a day without takings.
    for (const QBarSet *set : series->barSets())
        if (set->label() == source)
            return set->at(day - 1);
    return -1;
}

} // namespace

class TestDashboard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { installAppearance(); }
    void init()
    {
        // The last day of March, so that the registration and the visit below both fall in the
        // month the screen opens on.
        Clock::setFixed(QDateTime(QDate(2025, 3, 31), QTime(10, 0)));
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
        insert("INSERT INTO Registry (Gono, GDate, EndDate, InPay, MiPay, PayGubun) "
               "VALUES ('00001', '2025-03-05', '2025-04-04', 100000, 0, '신용카드')");
        insert("INSERT INTO Inout3 (GDate, OutPay, PayGubun) VALUES ('2025-02-28', 70000, '현금')");
        insert("INSERT INTO Visit (Gono, InDate, InTime, Incount) VALUES ('00001', '2025-03-31', '09:10:00', "
               "1)");
        insert("INSERT INTO Gomast (Gono, Name, MiPay) VALUES ('00001', '홍길동', 25000)");
    }
    void cleanup()
    {
        m_dir.reset();
        Clock::clearFixed();
    }

    void opensOnThisMonthAndSwitchesMonth()
    {
        TFrmDashboard screen;
        showActive(&screen);
        QCOMPARE(screen.windowTitle(), QString("경영 현황"));
        QCOMPARE(screen.cboMonth->currentText(), QString("2025-03"));
        QVERIFY(screen.takingsPanel->chart()->title().startsWith("2025-03 일별 매출"));
        QCOMPARE(taken(screen.takingsPanel, "등록(카드)", 5), 100000.0);
        QVERIFY(screen.visitsPanel->chart()->title().contains("1회"));
        QVERIFY(screen.endingPanel->chart()->title().contains("1건"));
        QCOMPARE(screen.debtorsPanel->chart()->title(), QString("미수금 상위 1명"));
        QCOMPARE(screen.focusWidget(), screen.cboMonth);

        // Index 1 is the month before. Day 5 must now give 0.0 and not -1: the source stays in the
        // chart without an amount.
        screen.cboMonth->setCurrentIndex(1);
        QVERIFY(screen.takingsPanel->chart()->title().startsWith("2025-02 일별 매출"));
        QCOMPARE(taken(screen.takingsPanel, "쿠폰(현금)", 28), 70000.0);
        QCOMPARE(taken(screen.takingsPanel, "등록(카드)", 5), 0.0);

        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    void savesAChartAsPictureOrPdf()
    {
        ScriptedMessages messages;
        TFrmDashboard screen;
        showActive(&screen);
        // The answer is queued before the click that asks for it. The name has no extension, yet
        // the picture is read back as visits.png.
        messages.answerSaveFile(m_dir->file("visits"), 0);
        screen.visitsPanel->btnSave->click();
        const QImage picture(m_dir->file("visits.png"));
        QVERIFY(!picture.isNull());
        QCOMPARE(picture.size(), screen.visitsPanel->view()->size() * 2);

        // An extension in capitals is kept as typed, so the file is found under this very name.
        messages.answerSaveFile(m_dir->file("takings.PDF"), 1);
        screen.takingsPanel->btnSave->click();
        const QStringList pages = pdfPages(m_dir->file("takings.PDF"));
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains("2025-03"));
        QVERIFY(pages.first().contains("출력일 : "));
        QVERIFY(messages.shown.isEmpty());
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_MAIN(TestDashboard)
#include "test_dashboard.moc"
