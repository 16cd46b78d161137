/*
 * Runs the same executable in two roles: the test itself, and a desk process started with --desk.
 * The test sets up a club, starts both desks with a common start time, waits for them, and then
 * compares the stored totals with sums over the rows. The roles talk through command-line
 * arguments one way and output streams the other, so main and finished must agree on their format.
 */
#include "Desk.h"

#include "app/core/TDm.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

using namespace app;

namespace {

// Fifteen calendar days of DayMs, 200 ms each.
constexpr int WorkMs = 3000;

// What a member's totals must be, made from their rows alone; each is compared
// as a number or as a text.
struct Expected
{
    const char *field;
    // An SQL expression with %1 for the member's number; it is evaluated within a query on Gomast,
    // so it may name that table's columns.
    QString rows;
    bool number;
};
// coalesce turns the NULL that sum gives over no rows into 0. For MiPay, 50000 owed on a
// registration and 2000 on a sale, less a payment of 10000, must leave 42000.
const QList<Expected> Totals{
    {"OutPay",
     "(SELECT coalesce(sum(Outpay), 0) FROM Registry WHERE Gono = '%1') + "
     "(SELECT coalesce(sum(OutPay), 0) FROM Inout3 WHERE Gono = '%1') + "
     "(SELECT coalesce(sum(OutPay), 0) FROM Inout WHERE Gono = '%1' AND Gjong = '매출')",
     true},
    {"MiPay",
     "(SELECT coalesce(sum(MiPay), 0) FROM Registry WHERE Gono = '%1') + "
     "(SELECT coalesce(sum(MiPay), 0) FROM Inout WHERE Gono = '%1' AND Gjong = '매출') - "
     "(SELECT coalesce(sum(InPay), 0) FROM Inout WHERE Gono = '%1' AND Gjong = '입금')",
     true},
    {"BonusJanPay", "(SELECT coalesce(sum(Point), 0) FROM Inout WHERE Gono = '%1')", true},
    {"Incount", "(SELECT count(*) FROM Visit WHERE Gono = '%1')", true},
    {"Outcount", "(SELECT coalesce(sum(Cnt), 0) FROM Inout3 WHERE Gono = '%1')", true},
    // A coupon member's uses left are those bought less those used; a period member has none.
    {"Jancount",
     "CASE WHEN Gubun = '쿠폰회원' THEN (SELECT coalesce(sum(Cnt), 0) FROM Inout3 WHERE Gono = '%1') - "
     "(SELECT count(*) FROM Visit WHERE Gono = '%1') ELSE 0 END",
     true},
    // Every registration runs past the last day of the run, so the period spans them all.
    {"StartDate",
     "CASE WHEN Gubun = '기간회원' THEN (SELECT min(StartDate) FROM Registry WHERE Gono = '%1') "
     "ELSE StartDate END",
     false},
    {"EndDate",
     "CASE WHEN Gubun = '기간회원' THEN (SELECT max(EndDate) FROM Registry WHERE Gono = '%1') "
     "ELSE EndDate END",
     false}};

struct DeskRun
{
    desks::Tally tally;
    QStringList failures;
    QStringList lateVisits;
};

// A process that hangs past a minute, crashes or exits with another code becomes a failure entry,
// so the caller has one list to check.
DeskRun finished(QProcess &desk)
{
    if (!desk.waitForFinished(60000) || desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0)
        return {{},
                {"the desk process did not end normally: " + QString::fromUtf8(desk.readAllStandardError())},
                {}};
    // Standard output: the late visits, then the tally. Standard error: the failures, among the driver's
    // warnings.
    QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // takeLast also removes the tally, leaving just the late visits in lines.
    const QString tally = lines.isEmpty() ? QString() : lines.takeLast();
    const QStringList failures = QString::fromUtf8(desk.readAllStandardError())
                                     .split('\n', Qt::SkipEmptyParts)
                                     .filter(QRegularExpression("^failed: "));
    return {desks::Tally::fromLine(tally), failures, lines};
}

} // namespace

// Two desk processes make members, sell, take payments, register and check in the same few members at
// once for a few seconds; afterwards every total agrees with the rows, and no number or visit is doubled.
class TestTwoDesks : public QObject
{
    Q_OBJECT
private slots:
    void twoDesksKeepEveryTotal()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QVERIFY(dm);
        const QString prepared = desks::prepareClub(*dm);
        QVERIFY2(prepared.isEmpty(), qPrintable(prepared));
        const QStringList shared = desks::sharedMembers(*dm);
        QCOMPARE(shared.size(), 4);

        // Logged below with each desk's tally; desk 2 uses the next number so the two draw
        // different sequences.
        const quint32 seed = QRandomGenerator::global()->generate();
        const qint64 start = QDateTime::currentMSecsSinceEpoch() + 2000; // both open the club first
        QProcess desk1, desk2;
        QList<QProcess *> desks{&desk1, &desk2};
        // The arguments must keep the order and count main expects: --desk and four values.
        for (int i = 0; i < desks.size(); ++i)
            desks[i]->start(QCoreApplication::applicationFilePath(),
                            {"--desk", dir.path(), QString::number(seed + quint32(i)), QString::number(start),
                             QString::number(WorkMs)});
        QList<DeskRun> runs;
        for (QProcess *desk : desks)
            runs << finished(*desk);

        int made = 0, admitted = 0;
        QStringList lateVisits;
        // Both logs are written before the results are checked, because a failed QVERIFY returns
        // from the test at once.
        for (int i = 0; i < runs.size(); ++i) {
            qInfo("desk %d (seed %u): %s", i + 1, seed + quint32(i), qPrintable(runs[i].tally.line()));
            for (const QString &failure : runs[i].failures)
                qWarning("desk %d %s", i + 1, qPrintable(failure));
        }
        for (const DeskRun &run : runs) {
            QVERIFY2(run.failures.isEmpty(), "a desk had a refusal other than a busy database");
            QVERIFY2(run.tally.actions >= 10, "a desk hardly worked");
            // 200 actions allow up to 10 busy ones.
            QVERIFY2(run.tally.busy * 20 <= run.tally.actions, "more than one action in twenty found the "
                                                               "database busy");
            lateVisits << run.lateVisits;
            made += run.tally.membersMade;
            admitted += run.tally.admitted;
        }
        // Without a new member or an admission the checks below would prove little.
        QVERIFY(made > 0);
        QVERIFY(admitted > 0);

        ReaderConnection club(dir.dataDir());
        for (const QString &gono : shared) {
            for (const Expected &total : Totals) {
                // The rows expression gets its number first; the outer arg then places three texts
                // in one pass, leaving any % inside them alone.
                QSqlQuery q = club.exec(QString("SELECT %1, %2 FROM Gomast WHERE Gono = '%3'")
                                            .arg(total.field, total.rows.arg(gono), gono));
                QVERIFY2(q.next(), qPrintable(QString("%1 %2").arg(gono, total.field)));
                const QVariant stored = q.value(0), rows = q.value(1);
                // Amounts are drawn in whole hundreds, which a double holds exactly, so == needs
                // no tolerance; dates are compared as text.
                const bool agree = total.number ? stored.toDouble() == rows.toDouble()
                                                : stored.toString() == rows.toString();
                QVERIFY2(agree, qPrintable(QString("member %1: %2 is %3, its rows make %4")
                                               .arg(gono, total.field, stored.toString(), rows.toString())));
            }
        }
        // Covers new coupon members too: two desks must not both spend a last use.
        QCOMPARE(club.scalar("SELECT count(*) FROM Gomast WHERE Gubun = '쿠폰회원' AND Jancount < 0").toInt(),
                 0);
        QCOMPARE(club.count("Gomast"), shared.size() + made);
        // Equal to the row count above, so no number was given twice.
        QCOMPARE(club.scalar("SELECT count(DISTINCT Gono) FROM Gomast").toInt(), shared.size() + made);
        QSqlQuery twice =
            club.exec("SELECT Gono, InDate FROM Visit GROUP BY Gono, InDate HAVING count(*) > 1");
        // A second visit on a date is accepted when a desk reported it as late; the text must
        // match the number, space and date that checkIn writes.
        while (twice.next()) {
            const QString visit = twice.value(0).toString() + ' ' + twice.value(1).toString();
            QVERIFY2(lateVisits.contains(visit), qPrintable("two visits in one day: " + visit));
        }
        // Each admission must have left exactly one visit row.
        QCOMPARE(club.count("Visit"), admitted);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == "--desk") {
        const desks::Tally tally =
            desks::workAtDesk(args[2], args[3].toUInt(), args[4].toLongLong(), args[5].toInt());
        for (const QString &failure : tally.failures)
            std::fprintf(stderr, "failed: %s\n", qUtf8Printable(failure));
        // Late visits go out before the tally, because finished takes the last line as the tally.
        for (const QString &visit : tally.lateVisits)
            std::printf("%s\n", qUtf8Printable(visit));
        std::printf("%s\n", qUtf8Printable(tally.line()));
        // Failures do not change the exit code; the parent finds them by their prefix.
        return 0;
    }
    TestTwoDesks test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_two_desks.moc"
