/*
 * Checks the daily revenue report from source tables to captions. The helpers insert
 * registrations, coupons, goods, tickets and locker rentals; build() has buildDailyRevenue gather
 * a period into one row per day, and summary() reads those rows back through the report's own
 * statement. All of this goes through one named connection, which init() opens on a fresh
 * TestAppDir before each test. A day's row splits the amounts by source and means of payment, and
 * carries a cash total, a card total and the unpaid amount.
 */
#include "reports/core/DailyRevenue.h"
#include "reports/core/ReportQuery.h"

#include "app/core/TDm.h"
#include "tests/support/TestAppDir.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace app;
using namespace reports;

namespace {

const QString Connection = TDm::ConnectionName;
const QString Card = "신용카드";
const QString Cash = "현금";

// Values are bound in the order of the question marks. A failed check returns only from this
// helper: the test is marked as failed but runs on.
void insert(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(sql + ": " + q.lastError().text()));
}

// The amounts are QVariants so that a test can leave one empty, which a double couldn't express.
void registration(const QString &day, const QVariant &inPay, const QVariant &miPay, const QString &payment)
{
    insert("INSERT INTO Registry (GDate, InPay, MiPay, Outpay, PayGubun) VALUES (?, ?, ?, 0, ?)",
           {day, inPay, miPay, payment});
}
void coupon(const QString &day, double outPay, const QString &payment)
{
    insert("INSERT INTO Inout3 (GDate, OutPay, PayGubun) VALUES (?, ?, ?)", {day, outPay, payment});
}
void goods(const QString &day, double inPay, double miPay, const QString &payment)
{
    insert("INSERT INTO Inout (Gjong, GDate, InPay, MiPay, PayGubun) VALUES ('매출', ?, ?, ?, ?)",
           {day, inPay, miPay, payment});
}
// A ticket sale has no means of payment: it counts as cash.
void ticket(const QString &day, double outPay)
{
    insert("INSERT INTO Inout2 (GDate, OutPay) VALUES (?, ?)", {day, outPay});
}
// The report adds the two amounts together: 30000 and 10000 appear as 40000 in racapay.
void locker(const QString &day, double pay, double prePay)
{
    insert("INSERT INTO RacaUsed (GDate, Pay, prePay) VALUES (?, ?, ?)", {day, pay, prePay});
}

// Temp as the viewer reads it: field name (lower case) -> value, per row.
QList<QHash<QString, QVariant>> summary()
{
    ReportState state;
    state.code = DailyRevenueCode;
    QSqlQuery q(QSqlDatabase::database(Connection));
    QString error;
    // After a failure next() finds nothing, so the caller gets an empty list and the reason is in
    // the log.
    if (!openStatement(q, QSqlDatabase::database(Connection), reportStatement(state, QDate()), &error))
        qWarning("%s", qPrintable(error));
    QList<QHash<QString, QVariant>> rows;
    while (q.next()) {
        // Names are lowered here, so lookups and expected values have to use lower case keys.
        QHash<QString, QVariant> row;
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i).toLower(), q.value(i));
        rows.append(row);
    }
    return rows;
}

// Every amount of the row: the named ones as given, the others 0.
void compareAmounts(const QHash<QString, QVariant> &row, const QHash<QString, double> &expected)
{
    // Skips the first field, which isn't an amount, and goes through all the others, so money
    // landing in a column that a test didn't name fails too.
    for (const QString &field : dailyRevenueFields().mid(1)) {
        const double value = row.value(field.toLower()).toDouble();
        QVERIFY2(!row.value(field.toLower()).isNull(), qPrintable(field));
        QVERIFY2(value == expected.value(field.toLower(), 0.0),
                 qPrintable(QString("%1: %2").arg(field).arg(value)));
    }
}

// Both days belong to the period. The message is logged here because the caller sees only true or
// false.
bool build(const QString &from, const QString &to)
{
    QString error;
    const bool built = buildDailyRevenue(Connection, from, to, &error);
    if (!built)
        qWarning("%s", qPrintable(error));
    return built;
}

} // namespace

class TestDailyRevenue : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from its own directory, so rows inserted by one test can't add to the
        // sums of another.
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    // Ends the old directory before init() makes the next; assigning over it would create the new
    // one while the old still exists.
    void cleanup() { m_dir.reset(); }

    void aLockerRentalAloneIsCash()
    {
        locker("2024-05-03", 30000, 10000);
        QVERIFY(build("2024-05-01", "2024-05-31"));
        const auto rows = summary();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value("gdate"), QVariant("2024-05-03"));
        // A rental carries no means of payment, so the whole 40000 goes into the cash total as
        // well.
        compareAmounts(rows.at(0), {{"racapay", 40000}, {"totalcashpay", 40000}});
    }

    void cardRegistrationCashCouponAndPointsGoods()
    {
        registration("2024-05-04", 100000, 50000, Card);
        coupon("2024-05-04", 70000, Cash);
        goods("2024-05-04", 5000, 0, "적립금");
        QVERIFY(build("2024-05-01", "2024-05-31"));
        const auto rows = summary();
        QCOMPARE(rows.size(), 1);
        // The unpaid 50000 shows up only in promipay, and goods paid with points only in
        // salepaypoint; neither enters a total.
        compareAmounts(rows.at(0), {{"propaycredit", 100000},
                                    {"totalcreditpay", 100000},
                                    {"cuppaycash", 70000},
                                    {"totalcashpay", 70000},
                                    {"salepaypoint", 5000},
                                    {"promipay", 50000}});
    }

    // All nine sources on one day; tickets count as cash,
    // an empty amount as 0, other means of payment in neither total.
    void everySourceAddsToItsColumnsAndTotals()
    {
        registration("2024-05-05", 1000, 1, Card);
        registration("2024-05-05", 2000, 2, Cash);
        // The empty unpaid amount must not turn the day's sum into null: promipay still gets the 1
        // and 2 of the rows before.
        registration("2024-05-05", 4000, QVariant(), Cash);
        // Paid by a means that has no column: neither its paid nor its unpaid 99999 may appear
        // anywhere in the row.
        registration("2024-05-05", 99999, 99999, "계좌이체");
        coupon("2024-05-05", 10000, Card);
        coupon("2024-05-05", 20000, Cash);
        goods("2024-05-05", 100000, 10, Card);
        goods("2024-05-05", 200000, 20, Cash);
        goods("2024-05-05", 400000, 40, "적립금");
        ticket("2024-05-05", 1000000);
        locker("2024-05-05", 2000000, 0);
        // A period of a single day, which works because both ends are included.
        QVERIFY(build("2024-05-05", "2024-05-05"));
        const auto rows = summary();
        QCOMPARE(rows.size(), 1);
        // The amounts use different digits, so a misplaced one shows in the sum. Card: 1000 +
        // 10000 + 100000 = 111000. Cash: 6000 + 20000 + 200000 + 1000000 + 2000000 = 3226000.
        // Unpaid: 1 + 2 + 10 + 20 + 40 = 73.
        compareAmounts(rows.at(0), {{"propaycredit", 1000},
                                    {"propaycash", 6000},
                                    {"cuppaycredit", 10000},
                                    {"cuppaycash", 20000},
                                    {"salepaycredit", 100000},
                                    {"salepaycash", 200000},
                                    {"salepaypoint", 400000},
                                    {"ipjangpay", 1000000},
                                    {"racapay", 2000000},
                                    {"totalcreditpay", 111000},
                                    {"totalcashpay", 3226000},
                                    {"promipay", 73}});
    }

    void daysComeInOrderAndASecondRunKeepsOnlyItsPeriod()
    {
        // Inserted out of order and into different tables, so the sorted days below can't come
        // from the order of insertion or of the sources.
        locker("2024-05-20", 1, 0);
        coupon("2024-05-02", 2, Cash);
        registration("2024-05-11", 3, 0, Card);
        // One day past the first period: it has to be missing from the May rows and be the only
        // row for June.
        goods("2024-06-01", 4, 0, Cash);
        QVERIFY(build("2024-05-01", "2024-05-31"));
        QStringList days;
        for (const auto &row : summary())
            days << row.value("gdate").toString();
        QCOMPARE(days, (QStringList{"2024-05-02", "2024-05-11", "2024-05-20"}));

        // The second build has to clear the May rows first; if it only added to them, four rows
        // would come back.
        QVERIFY(build("2024-06-01", "2024-06-30"));
        const auto rows = summary();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value("gdate"), QVariant("2024-06-01"));
        compareAmounts(rows.at(0), {{"salepaycash", 4}, {"totalcashpay", 4}});
    }

    void aQuietPeriodGivesNoRowsButTheCaptions()
    {
        coupon("2024-05-02", 2, Cash);
        // The only amount lies outside this period, and a day without revenue gets no row of
        // zeros.
        QVERIFY(build("2023-01-01", "2023-01-31"));
        QVERIFY(summary().isEmpty());
        ReportState state;
        state.code = DailyRevenueCode;
        // Opened directly, not through summary(), because the captions are made from the query's
        // record, which describes the columns even when there are no rows.
        QSqlQuery q(QSqlDatabase::database(Connection));
        QString error;
        QVERIFY(
            openStatement(q, QSqlDatabase::database(Connection), reportStatement(state, QDate()), &error));
        QStringList captions;
        for (const ReportColumn &column : reportColumns(DailyRevenueCode, q.record()))
            if (!column.hidden)
                captions << column.caption;
        // The order counts as well as the wording: these are the visible columns from left to
        // right.
        QCOMPARE(captions, (QStringList{"월일", "등록(현금", "등록(카드)", "쿠폰(현금)", "쿠폰(카드)",
                                        "판매(현금)", "판매(카드)", "적립금사용", "입장권", "라카금액",
                                        "현금합계", "카드합계", "미수금액"}));
    }

private:
    // Owns the directory behind the connection, so it has to live until the test's last query.
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_GUILESS_MAIN(TestDailyRevenue)
#include "test_daily_revenue.moc"
