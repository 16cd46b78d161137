/*
 * Checks the cash book's balances, listing, period sums and deletions against a database opened
 * anew for each test. The expected balances come from a separate walk: the stored entries are read
 * back, sorted into book order in memory and summed from 0, and the stored balances must equal
 * that sum exactly. Entries go in either through the book's own calls or as raw rows, which may
 * have empty fields and start with a balance of 0. Raw rows therefore need a recomputation before
 * their balances can be compared.
 */
#include "cashbook/core/CashBook.h"

#include "app/core/TDm.h"
#include "tests/support/Refusal.h"
#include "tests/support/TestAppDir.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <algorithm>

using namespace app;
using namespace cashbook;

namespace {

// The helpers and the tested calls share this named connection, so a helper reads back what the
// tested call has just written.
const QString Connection = TDm::ConnectionName;

// One stored entry as the book holds it; a null amount, date or No2 is empty.
struct Row
{
    // storedRows fills these fields by position, so their order must stay that of the columns in
    // its SELECT.
    qint64 no = 0;
    QVariant no2;
    QVariant date;
    QVariant income;
    QVariant expense;
    QVariant balance;
};

// What the walk over the book gives, in book order: a balance from 0, each
// entry's balance the one before plus its income minus its expense.
QList<QPair<qint64, double>> walkedBalances(QList<Row> rows)
{
    // An empty value sorts before a filled one and two empty ones count as equal, which keeps the
    // ordering strict, as std::sort requires.
    const auto before = [](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && !b.isNull();
        // The dates are text with the year first and padded months and days, so text order is date
        // order.
        return a.toString() < b.toString();
    };
    // No2 is compared as a number, because as text 10 would come before 9.
    const auto beforeNumber = [](const QVariant &a, const QVariant &b) {
        if (a.isNull() || b.isNull())
            return a.isNull() && !b.isNull();
        return a.toDouble() < b.toDouble();
    };
    // Sorts by date, then No2, then No. Asking both ways round tells a difference from a tie, and
    // only a tie goes on to the next field. Same-day entries with keys 1, 2, 3 and No2 9, 2, 5 are
    // thus walked as 2, 3, 1. No settles what is left, since std::sort does not keep the order of
    // equal elements.
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        if (before(a.date, b.date) || before(b.date, a.date))
            return before(a.date, b.date);
        if (beforeNumber(a.no2, b.no2) || beforeNumber(b.no2, a.no2))
            return beforeNumber(a.no2, b.no2);
        return a.no < b.no;
    });
    QList<QPair<qint64, double>> balances;
    double balance = 0;
    for (const Row &row : rows) {
        balance = balance + row.income.toDouble() - row.expense.toDouble();
        balances.append({row.no, balance});
    }
    return balances;
}

QList<Row> storedRows()
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    // Without an ORDER BY the rows come in no promised order; walkedBalances does its own sorting.
    if (!q.exec("SELECT No, No2, GDate, Inpay, Outpay, Janpay FROM Account"))
        qWarning() << q.lastError().text();
    QList<Row> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
    return rows;
}

// Stores an entry as given, bypassing the desk's rules; No2 is the entry's No
// unless given.
qint64 storeRaw(const QVariant &date, const QVariant &income, const QVariant &expense,
                const QVariant &no2 = QString("self"))
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    // Janpay goes in as 0 whatever the amounts are, so the entry's balance is stale until a
    // recomputation. RETURNING gives the new key as a result row, which is why next() must succeed
    // before it is read.
    q.prepare("INSERT INTO Account (GDate, GaejungCode, GaejungName, Inpay, Outpay, Janpay) "
              "VALUES (?, '0001', '회비', ?, ?, 0) RETURNING No");
    // A variant built from a type alone is null, so an empty argument is stored as NULL and not as
    // an empty text or 0.
    q.addBindValue(date.isNull() ? QVariant(QMetaType(QMetaType::QString)) : date);
    q.addBindValue(income.isNull() ? QVariant(QMetaType(QMetaType::Double)) : income);
    q.addBindValue(expense.isNull() ? QVariant(QMetaType(QMetaType::Double)) : expense);
    if (!q.exec() || !q.next())
        qWarning() << q.lastError().text();
    const qint64 no = q.value(0).toLongLong();
    // The key is known only after the insert, so No2 needs a second statement. It becomes the key
    // for "self", NULL for a null argument, and otherwise the number given.
    QSqlQuery set(QSqlDatabase::database(Connection));
    set.prepare("UPDATE Account SET No2 = ? WHERE No = ?");
    set.addBindValue(no2 == QString("self") ? QVariant(no)
                     : no2.isNull()         ? QVariant(QMetaType(QMetaType::Double))
                                            : no2);
    set.addBindValue(no);
    if (!set.exec())
        qWarning() << set.lastError().text();
    return no;
}

Entry entry(const QString &date, double income, double expense, const QString &text = {})
{
    return {date, "0001", "회비", text, income, expense};
}

// Takes the last balance of the walk, not a stored Janpay, so it says what the book should end
// with. Only together with verifyWalked does it tell anything about the stored balances. An empty
// book gives 0.
double finalBalance()
{
    const QList<QPair<qint64, double>> balances = walkedBalances(storedRows());
    return balances.isEmpty() ? 0 : balances.last().second;
}

// Fails unless every stored balance is the walk's, to the last bit.
void verifyWalked()
{
    QHash<qint64, QVariant> stored;
    for (const Row &row : storedRows())
        stored[row.no] = row.balance;
    for (const auto &[no, balance] : walkedBalances(storedRows())) {
        // A failed check returns from this helper only: the test is marked as failed, but the
        // caller goes on with its next line.
        QVERIFY2(!stored[no].isNull(), qPrintable(QString("entry %1 has no balance").arg(no)));
        // QCOMPARE on doubles forgives the last bits; the walk does not.
        QVERIFY2(stored[no].toDouble() == balance, qPrintable(QString("entry %1: %2 stored, %3 walked")
                                                                  .arg(no)
                                                                  .arg(stored[no].toDouble(), 0, 'g', 17)
                                                                  .arg(balance, 0, 'g', 17)));
    }
}

} // namespace

// One entry of a data row, passed on to storeRaw. Leaving out no2 keeps "self", so the entry gets
// its own key as No2, while an explicit null leaves No2 empty.
struct RawEntry
{
    QVariant date;
    QVariant income;
    QVariant expense;
    QVariant no2 = QString("self");
};
// Lets a whole list of entries be a column of a test table. The macro has to stand at global
// scope, and so the struct is kept out of the unnamed namespace.
Q_DECLARE_METATYPE(QList<RawEntry>)

class TestCashBook : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around every data row as well, so no row sees the entries of
    // the one before.
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup() { m_dir.reset(); }

    void recomputationEqualsTheWalk_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        const QVariant none;
        QTest::newRow("three same-day entries") << QList<RawEntry>{
            {"2026-03-02", 100000.0, none}, {"2026-03-02", none, 30000.0}, {"2026-03-02", 5000.0, none}};
        // The third entry comes first in book order, so the walk gives 7000, 57000, 56000 and
        // 36000, with the two entries of 5 March in the order they were stored.
        QTest::newRow("an entry dated before others") << QList<RawEntry>{{"2026-03-05", 50000.0, none},
                                                                         {"2026-03-06", none, 20000.0},
                                                                         {"2026-03-01", 7000.0, none},
                                                                         {"2026-03-05", none, 1000.0}};
        QTest::newRow("empty amounts") << QList<RawEntry>{{"2026-03-01", none, none},
                                                          {"2026-03-01", 1000.0, none},
                                                          {"2026-03-02", none, 400.0},
                                                          {"2026-03-03", 0.0, none}};
        // Near 1e15 a double has steps of 0.125, so taking off 33.3 has to round. A recomputation
        // that sums in another order would show up here.
        QTest::newRow("fractions") << QList<RawEntry>{
            {"2026-03-01", 0.1, none},    {"2026-03-01", 0.2, none},        {"2026-03-02", none, 0.7},
            {"2026-03-02", 1250.25, 0.5}, {"2026-03-03", 1e15 + 0.5, none}, {"2026-03-04", none, 33.3}};
        QTest::newRow("both amounts with fractions") << QList<RawEntry>{
            {"2026-03-01", 0.1, 0.3},          {"2026-03-01", 1250.35, 17.15}, {"2026-03-02", 33.3, 0.7},
            {"2026-03-02", 98765.43, 1234.56}, {"2026-03-03", 0.07, 12345.67}, {"2026-03-04", 4.4, 1.1},
            {"2026-03-05", 100000.1, 0.01},    {"2026-03-06", 7.77, 3.33}};
        // The fourth value is No2. The walk takes 2, 5, 9 and gives -500, -430 and -130, where key
        // order would give 300, -200 and -130.
        QTest::newRow("order of entry, not key") << QList<RawEntry>{{"2026-03-01", 300.0, none, 9.0},
                                                                    {"2026-03-01", none, 500.0, 2.0},
                                                                    {"2026-03-01", 70.0, none, 5.0}};
        // The empty No2 puts the second entry first in its day: -500, then -200.
        QTest::newRow("entry still without its order")
            << QList<RawEntry>{{"2026-03-01", 300.0, none}, {"2026-03-01", none, 500.0, none}};
        // An entry without a date comes before all dated ones, so the balances are 80, then 380.
        QTest::newRow("entry without a date")
            << QList<RawEntry>{{"2026-03-01", 300.0, none}, {none, 80.0, none}};
        QTest::newRow("negative balance")
            << QList<RawEntry>{{"2026-03-01", none, 9000.0}, {"2026-03-02", 100.0, none}};
    }
    void recomputationEqualsTheWalk()
    {
        QFETCH(QList<RawEntry>, entries);
        for (const RawEntry &e : entries)
            storeRaw(e.date, e.income, e.expense, e.no2);
        QString error;
        QList<qint64> progress;
        qint64 changed = -1;
        QVERIFY2(
            recomputeBalances(
                Connection, [&](qint64 done, qint64 total) { progress << done << total; }, &error, &changed),
            qPrintable(error));
        verifyWalked();
        const qint64 n = entries.size();
        // The progress list holds two reports, (0, n) at the start and (n, n) at the end, for
        // these lists of at most eight entries.
        QCOMPARE(progress, (QList<qint64>{0, n, n, n}));
        QVERIFY(changed > 0);
        // A second run finds every balance right and must write nothing, so changed has to be set
        // to 0 and not keep the count of the first run.
        QVERIFY2(recomputeBalances(Connection, {}, &error, &changed), qPrintable(error));
        QCOMPARE(changed, 0);
    }

    // "계속F8" leaves balances stale, also after a cancel; the next
    // recomputation brings them and every later entry up to date, writing
    // only those.
    void continuedEntriesStayStaleUntilRecomputed()
    {
        QString error;
        for (const char *day : {"2026-03-02", "2026-03-03", "2026-03-04"})
            QVERIFY2(saveEntry(Connection, entry(day, 10000, 0), nullptr, &error), qPrintable(error));
        verifyWalked();
        qint64 early = 0;
        qint64 late = 0;
        // This entry falls after the stored one of 3 March and before that of 4 March, which makes
        // the balance of 4 March stale as well.
        QVERIFY2(appendEntry(Connection, entry("2026-03-03", 0, 2500), &early, &error), qPrintable(error));
        QVERIFY2(appendEntry(Connection, entry("2026-03-09", 700, 0), &late, &error), qPrintable(error));
        QHash<qint64, Row> rows;
        for (const Row &row : storedRows())
            rows[row.no] = row;
        QCOMPARE(rows[early].balance.toDouble(), 0.0);
        QCOMPARE(rows[early].no2.toLongLong(), early);
        QCOMPARE(rows[late].balance.toDouble(), 0.0);
        QCOMPARE(rows.size(), 5);
        // The older entries keep their former balances of 10000, 20000 and 30000, worked out here
        // from the last digit of the day: 10000 * (3 - 1) = 20000 for 3 March.
        for (const Row &row : rows)
            if (row.no != early && row.no != late)
                QCOMPARE(row.balance.toDouble(), 10000.0 * (row.date.toString().right(1).toInt() - 1));

        qint64 changed = 0;
        QVERIFY2(recomputeBalances(Connection, {}, &error, &changed), qPrintable(error));
        verifyWalked();
        // 17500 for the early entry, 27500 for 4 March and 28200 for the late one; those of 2 and
        // 3 March stay as they were.
        QCOMPARE(changed, 3); // the two new ones, and the one entry after the earlier one
    }

    void listingIsInBookOrder()
    {
        QString error;
        QList<qint64> entered;
        for (const char *day : {"2026-03-03", "2026-03-02", "2026-03-03", "2026-03-02", "2026-03-03"}) {
            qint64 key = 0;
            QVERIFY2(appendEntry(Connection, entry(day, 1, 0), &key, &error), qPrintable(error));
            entered << key;
        }
        // Lies outside the listed period and must not appear in it.
        QVERIFY2(appendEntry(Connection, entry("2026-03-09", 1, 0), nullptr, &error), qPrintable(error));
        QSqlDatabase db = QSqlDatabase::database(Connection);
        QSqlQuery q(db);
        QVERIFY2(listPeriod(q, db, "2026-03-02", "2026-03-03", &error), qPrintable(error));
        QList<qint64> listed;
        while (q.next())
            listed << q.value("No").toLongLong();
        // Both days at the ends of the period are included, and within a day the entries keep the
        // order in which they were appended.
        QCOMPARE(listed, (QList<qint64>{entered[1], entered[3], entered[0], entered[2], entered[4]}));
    }

    // An entry is found by its order of entry; a changed one loses its
    // balance until the recomputation in the same transaction.
    void changeAndDeleteOneEntry()
    {
        QString error;
        qint64 first = 0;
        qint64 second = 0;
        QVERIFY2(saveEntry(Connection, entry("2026-03-02", 10000, 0), &first, &error), qPrintable(error));
        QVERIFY2(saveEntry(Connection, entry("2026-03-03", 0, 3000), &second, &error), qPrintable(error));
        bool found = true;
        // No entry has this key. That is not an error: the call succeeds, reports found as false
        // and leaves the book alone.
        QVERIFY2(changeEntry(Connection, second + 100, entry("2026-03-01", 1, 0), {}, &found, &error),
                 qPrintable(error));
        QVERIFY(!found);
        QVERIFY2(deleteEntry(Connection, second + 100, {}, &found, &error), qPrintable(error));
        QVERIFY(!found);
        QCOMPARE(storedRows().size(), 2);

        // Moved before the first: both balances follow.
        QVERIFY2(changeEntry(Connection, second, {"2026-03-01", "0002", "청소", "걸레", 0, 4000}, {}, &found,
                             &error),
                 qPrintable(error));
        QVERIFY(found);
        verifyWalked();
        Entry read;
        QVERIFY2(readEntry(Connection, second, &read, &found, &error), qPrintable(error));
        QVERIFY(found);
        QCOMPARE(QStringList({read.date, read.code, read.name, read.text}),
                 QStringList({"2026-03-01", "0002", "청소", "걸레"}));
        QCOMPARE(read.expense, 4000.0);
        // The moved entry now opens the book with -4000, and the 10000 after it brings the balance
        // to 6000.
        QCOMPARE(finalBalance(), 6000.0);

        QVERIFY2(deleteEntry(Connection, second, {}, &found, &error), qPrintable(error));
        QVERIFY(found);
        verifyWalked();
        QCOMPARE(storedRows().size(), 1);
        QCOMPARE(finalBalance(), 10000.0);
        QVERIFY2(readEntry(Connection, second, &read, &found, &error), qPrintable(error));
        QVERIFY(!found);
    }

    void footerSumsThePeriodOnly()
    {
        // Entries lie on both sides of the period, and one inside it has no amounts. The expense
        // is 1000 + 20000 = 21000, and the 90000 before the period must not be carried in.
        storeRaw("2026-02-27", 90000.0, QVariant());
        storeRaw("2026-03-01", 50000.0, 1000.0);
        storeRaw("2026-03-02", QVariant(), 20000.0);
        storeRaw("2026-03-03", QVariant(), QVariant());
        storeRaw("2026-03-04", 5.0, QVariant());
        PeriodSums sums;
        QString error;
        QVERIFY2(periodSums(Connection, "2026-03-01", "2026-03-03", &sums, &error), qPrintable(error));
        QCOMPARE(sums.income, 50000.0);
        QCOMPARE(sums.expense, 21000.0);
        QCOMPARE(sums.difference(), 29000.0);
        // The same sums object is used again, so a period without entries must overwrite the
        // earlier figures with 0.
        QVERIFY2(periodSums(Connection, "2026-04-01", "2026-04-30", &sums, &error), qPrintable(error));
        QCOMPARE(sums.income, 0.0);
        QCOMPARE(sums.expense, 0.0);
    }

    void periodDelete_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("deleted");
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("expense");
        QTest::newRow("a period with entries") << "2026-03-02"
                                               << "2026-03-03" << 3 << 15000.0 << 4000.0;
        // Even when nothing is deleted, a carry-forward entry with amounts of 0 is written; the
        // same goes for the reversed period below.
        QTest::newRow("an empty period") << "2026-04-01"
                                         << "2026-04-30" << 0 << 0.0 << 0.0;
        QTest::newRow("a reversed period") << "2026-03-03"
                                           << "2026-03-02" << 0 << 0.0 << 0.0;
    }
    void periodDelete()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, deleted);
        QFETCH(double, income);
        QFETCH(double, expense);
        storeRaw("2026-03-01", 100000.0, QVariant());
        storeRaw("2026-03-02", 10000.0, QVariant());
        storeRaw("2026-03-02", QVariant(), 4000.0);
        storeRaw("2026-03-03", 5000.0, QVariant());
        storeRaw("2026-03-05", QVariant(), 2000.0);
        QString error;
        QVERIFY2(recomputeBalances(Connection, {}, &error), qPrintable(error));
        // 100000 + 10000 - 4000 + 5000 - 2000 = 109000 in each data row, as the same five entries
        // are stored.
        const double before = finalBalance();

        QVERIFY2(deletePeriod(Connection, from, to, "2026-03-10", {}, &error), qPrintable(error));
        // The one added is the carry-forward entry: 5 - 3 + 1 = 3 rows for the first period.
        QCOMPARE(storedRows().size(), 5 - deleted + 1);
        verifyWalked();
        // The carry-forward entry takes over the income and expense of the deleted ones, so the
        // book still ends at the same balance: 98000 + 15000 - 4000 = 109000.
        QCOMPARE(finalBalance(), before);
        QSqlQuery q(QSqlDatabase::database(Connection));
        QVERIFY(
            q.exec("SELECT GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, No2, No FROM Account "
                   "WHERE GaejungCode = '0000'"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), "2026-03-10");
        QCOMPARE(q.value(2).toString(), "자료삭제");
        QCOMPARE(q.value(3).toString(), from + "~" + to);
        QCOMPARE(q.value(4).toDouble(), income);
        QCOMPARE(q.value(5).toDouble(), expense);
        // The carry-forward entry takes its place in the book like any other, with its own key as
        // No2.
        QCOMPARE(q.value(6).toLongLong(), q.value(7).toLongLong());
        QVERIFY(!q.next());
    }

    void periodDeleteRefusesBadDatesAndRollsBackWhole()
    {
        storeRaw("2026-03-02", 10000.0, QVariant());
        QString error;
        // There is no month 13, so the call must refuse before anything is deleted.
        QVERIFY(!deletePeriod(Connection, "2026-03-01", "2026-13-01", "2026-03-10", {}, &error));
        QCOMPARE(error, "기간을 정확히 선택하세요");
        QCOMPARE(storedRows().size(), 1);

        const QSqlDatabase db = QSqlDatabase::database(Connection);
        // Makes the insert of the carry-forward entry fail. The entry of 2 March must still be
        // there afterwards, since a deletion without its carry-forward would lose its amounts from
        // the balance.
        QVERIFY(refuseWrites(db, "no_carry", "INSERT", "Account", "refused"));
        QVERIFY(!deletePeriod(Connection, "2026-03-01", "2026-03-31", "2026-03-10", {}, &error));
        QVERIFY(allowWrites(db, "no_carry", "Account"));
        QCOMPARE(storedRows().size(), 1);
        QCOMPARE(storedRows().first().date.toString(), "2026-03-02");
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_GUILESS_MAIN(TestCashBook)
#include "test_cash_book.moc"
