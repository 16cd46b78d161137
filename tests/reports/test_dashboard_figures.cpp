/*
 * Checks the figures behind the dashboard's charts straight on the database, without a window.
 * Each test fills the tables of a fresh database through the small insert helpers, calls one
 * function of the figures with a fixed day where it needs one, and compares the whole result. The
 * rows are chosen to lie just inside and just outside each limit, so moving a boundary by one day
 * shows up as a wrong count.
 */
#include "reports/core/DashboardFigures.h"

#include "app/core/TDm.h"
#include "tests/support/TestAppDir.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace app;
using namespace reports;

namespace {

// A Monday; the four weeks run from Tuesday 2025-03-04.
const QDate Today(2025, 3, 31);

QSqlDatabase db()
{
    return QSqlDatabase::database(TDm::ConnectionName);
}

// Values are bound to the question marks in list order; a statement with its values written out
// passes an empty list.
void insert(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db());
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql + ": " + q.lastError().text()));
}

// The time is passed on as it is, so an empty one can stand for a visit without an hour.
void visit(const QString &day, const QString &time)
{
    insert("INSERT INTO Visit (Gono, InDate, InTime, Incount) VALUES ('00001', ?, ?, 1)", {day, time});
}

// The default end date lies far from Today, so tests that only look at the registration day
// needn't give one.
void registration(const QString &gono, const QString &day, const QString &endDate = "2025-12-31")
{
    insert("INSERT INTO Registry (Gono, GDate, EndDate) VALUES (?, ?, ?)", {gono, day, endDate});
}

} // namespace

class TestDashboardFigures : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup() { m_dir.reset(); }

    // Counts are kept as [weekday][hour] with Sunday as 0. The period is 28 days with today
    // included: 2025-03-31 less 27 days is 2025-03-04. The two Mondays 03-24 and 03-31 add up in
    // one cell, and 07:59:59 still belongs to hour 7.
    void visitsByWeekdayAndHourOfTheLastFourWeeks()
    {
        visit("2025-03-31", "18:05:00");
        visit("2025-03-31", "18:59:59");
        visit("2025-03-24", "18:30:00");
        visit("2025-03-30", "07:59:59");
        visit("2025-03-04", "23:00:00");
        visit("2025-03-10", "");         // no hour
        visit("2025-03-03", "18:00:00"); // the day before the four weeks
        visit("2025-04-01", "18:00:00"); // after today
        VisitHeat heat;
        QString error;
        QVERIFY2(visitHeat(db(), Today, &heat, &error), qPrintable(error));
        QCOMPARE(heat.from, QDate(2025, 3, 4));
        QCOMPARE(heat.to, Today);
        // Starts from all zeros and is compared as a whole, so a visit that should have been left
        // out would show in whichever cell it landed.
        std::array<std::array<int, 24>, 7> expected = {};
        expected[1][18] = 3; // Mondays
        expected[0][7] = 1;  // Sunday
        expected[2][23] = 1; // Tuesday
        QVERIFY(heat.counts == expected);
    }

    // Every day of the month, split exactly as report 601 splits its days.
    void takingsOfAMonthAreTheDailySummarysDays()
    {
        insert("INSERT INTO Registry (GDate, InPay, MiPay, PayGubun) VALUES ('2025-03-05', 100000, 50000, "
               "'신용카드')",
               {});
        insert("INSERT INTO Inout3 (GDate, OutPay, PayGubun) VALUES ('2025-03-05', 70000, '현금')", {});
        insert(
            "INSERT INTO Inout (Gjong, GDate, InPay, MiPay, PayGubun) VALUES ('매출', '2025-03-31', 5000, 0, "
            "'적립금')",
            {});
        // Pay and prePay are added together: 30000 + 10000 gives the 40000 expected in the last
        // column of the 31st.
        insert("INSERT INTO RacaUsed (GDate, Pay, prePay) VALUES ('2025-03-31', 30000, 10000)", {});
        insert("INSERT INTO Inout2 (GDate, OutPay) VALUES ('2025-02-28', 9000)", {});
        QList<DailyRevenueRow> days;
        QString error;
        // The 17th stands for its whole month: the result runs from the 1st to the 31st, and the
        // February row above stays out.
        QVERIFY2(monthTakings(db(), QDate(2025, 3, 17), &days, &error), qPrintable(error));
        QCOMPARE(days.size(), 31);
        QCOMPARE(days.first().gdate, QString("2025-03-01"));
        QCOMPARE(days.last().gdate, QString("2025-03-31"));

        QList<DailyRevenueRow> summary;
        QVERIFY2(dailyRevenueRows(db(), "2025-03-01", "2025-03-31", &summary, &error), qPrintable(error));
        // The daily summary gives rows only for the two days with takings, whereas the month has
        // one for each of its 31 days. A summary row is therefore matched by its date: 2025-03-05
        // is at index 4.
        QCOMPARE(summary.size(), 2);
        for (const DailyRevenueRow &row : summary)
            QCOMPARE(days.at(QDate::fromString(row.gdate, Qt::ISODate).day() - 1).values(), row.values());
        QCOMPARE(takings(days.at(4)), (QList<double>{0, 100000, 70000, 0, 0, 0, 0, 0, 0}));
        QCOMPARE(takings(days.at(30)), (QList<double>{0, 0, 0, 0, 0, 0, 5000, 0, 40000}));
        QCOMPARE(takings(days.at(10)), QList<double>(9, 0));
        QCOMPARE(takingsCaptions().first(), QString("등록(현금"));
        QCOMPARE(takingsCaptions().last(), QString("라카금액"));
    }

    // The thirty days start with today and end on 2025-04-29. They are cut into spans of seven
    // days, which leaves a last span of two: 03-31 to 04-06, 04-07 to 04-13, 04-14 to 04-20, 04-21
    // to 04-27 and 04-28 to 04-29. Spans without an ending registration stay in the list with
    // count 0.
    void registrationsEndingInTheNextThirtyDaysBySevenDays()
    {
        registration("00001", "2025-01-01", "2025-03-30"); // ended yesterday
        registration("00001", "2025-01-01", "2025-03-31");
        registration("00002", "2025-01-01", "2025-04-06");
        registration("00003", "2025-01-01", "2025-04-07");
        registration("00004", "2025-01-01", "2025-04-29"); // the thirtieth day
        registration("00005", "2025-01-01", "2025-04-30");
        QList<EndingSpan> spans;
        QString error;
        QVERIFY2(endingRegistrations(db(), Today, &spans, &error), qPrintable(error));
        QCOMPARE(spans.size(), 5);
        QList<int> counts;
        for (const EndingSpan &span : spans)
            counts << span.count;
        QCOMPARE(counts, (QList<int>{2, 1, 0, 0, 1}));
        QCOMPARE(spans.at(1).from, QDate(2025, 4, 7));
        QCOMPARE(spans.at(1).to, QDate(2025, 4, 13));
        QCOMPARE(spans.at(4).from, QDate(2025, 4, 28));
        QCOMPARE(spans.at(4).to, QDate(2025, 4, 29));
    }

    // A member's first registration day makes one new member however many
    // programs were taken that day; a later registration is a renewal.
    void newMembersAndRenewalsPerMonth()
    {
        registration("A", "2024-03-15"); // joined before the twelve months
        registration("A", "2024-06-01");
        registration("B", "2024-06-10");
        registration("B", "2024-06-10");
        registration("B", "2025-03-31");
        registration("C", "2025-04-01"); // after today
        registration("D", "2024-04-01");
        QList<MonthJoins> months;
        QString error;
        // The twelve months end with today's, so index 0 is 2024-04, index 2 is 2024-06 and index
        // 11 is 2025-03. A's first registration lies before them but must still be known, or the
        // one in June would count as a new member.
        QVERIFY2(joinsByMonth(db(), Today, &months, &error), qPrintable(error));
        QCOMPARE(months.size(), 12);
        QCOMPARE(months.first().month, QString("2024-04"));
        QCOMPARE(months.last().month, QString("2025-03"));
        QList<std::pair<int, int>> figures;
        for (const MonthJoins &month : months)
            figures.append({month.newMembers, month.renewals});
        QList<std::pair<int, int>> expected(12, {0, 0});
        expected[0] = {1, 0};  // D
        expected[2] = {1, 1};  // B joins, A renews
        expected[11] = {0, 1}; // B renews
        QCOMPARE(figures, expected);
    }

    // Twelve members owe something, from 100 up to 1100, for ten places. 00011 and 00014 share the
    // first amount, then 1000 down to 300 fill the other eight, so 00003 comes last and 00002 and
    // 00001 drop out.
    void theTenMembersOwingTheMost()
    {
        for (int i = 1; i <= 11; ++i)
            insert("INSERT INTO Gomast (Gono, Name, MiPay) VALUES (?, ?, ?)",
                   {QString("%1").arg(i, 5, 10, QChar('0')), QString("회원%1").arg(i), i * 100});
        insert("INSERT INTO Gomast (Gono, Name, MiPay) VALUES ('00012', '없음', 0)", {});
        insert("INSERT INTO Gomast (Gono, Name, MiPay) VALUES ('00013', '선불', -50)", {});
        insert("INSERT INTO Gomast (Gono, Name, MiPay) VALUES ('00014', '동액', 1100)", {});
        QList<Debtor> debtors;
        QString error;
        QVERIFY2(topDebtors(db(), &debtors, &error), qPrintable(error));
        QCOMPARE(debtors.size(), 10);
        QCOMPARE(debtors.at(0).gono, QString("00011")); // equal amounts by member number
        QCOMPARE(debtors.at(1).gono, QString("00014"));
        QCOMPARE(debtors.at(1).name, QString("동액"));
        QCOMPARE(debtors.at(1).miPay, 1100.0);
        QCOMPARE(debtors.last().gono, QString("00003"));
        QCOMPARE(debtors.last().miPay, 300.0);
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

// No widget is created here, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestDashboardFigures)
#include "test_dashboard_figures.moc"
