// Money at the desk on a large club: registrations, coupon sales, goods sales
// and payments saved, edited and deleted through the desk's own functions,
// each timed with its durable commit and the member's refresh. It writes to
// the club it is given.
#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "app/core/Transaction.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "sales/core/Coupons.h"
#include "sales/core/Goods.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/Payments.h"
#include "sales/core/Registrations.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace app;
using namespace sales;

namespace {

// Runs the rounds on the tables of one club and collects the times by action name. Filling in a
// row goes through typed() and saving it through time(); both return false on failure and leave
// the reason in m_error, so a round is one chain that stops at the first step that fails.
class Bench
{
public:
    // Keeps only a reference, so the TDm must outlive the Bench.
    explicit Bench(TDm &dm) : m_dm(dm) {}

    // Times one action; the typing before it (append, fields) is not timed.
    bool time(const QString &kind, const std::function<bool(QString *)> &action)
    {
        QElapsedTimer timer;
        timer.start();
        QString error;
        const bool done = action(&error);
        // Recorded whether or not the action worked; the list for a new name is created on first
        // use.
        m_times[kind] << timer.nsecsElapsed() / 1e6;
        if (!done)
            m_error = kind + ": " + error;
        return done;
    }

    // One member at random: the four sales saved, a registration edited, then three of them deleted.
    bool round()
    {
        DataTable *members = m_dm.DbGomast;
        DataTable *registrations = m_dm.DbRegistry;
        DataTable *coupons = m_dm.DbInout3;
        DataTable *ledger = m_dm.DbInout;
        // bounded() excludes its upper end, so the index stays below the record count. The table
        // must not be empty, which main() checks first.
        members->moveTo(int(m_random.bounded(quint32(members->recordCount()))));
        const QDate today = Clock::today();
        const QString day = DateText(today);
        const QDateTime now = Clock::now();
        // From 30 days before today to 29 days after it.
        const QDate start = today.addDays(int(m_random.bounded(60u)) - 30);
        // Used again by the registration edit further down, so that the edit changes the amount
        // and not the dates.
        const RegistrationBoxes boxes{day, DateText(start), DateText(periodEndDate(start, 3)), "06:00",
                                      "22:00"};

        // typed() runs first and || stops at its failure, so a row that could not be filled in is
        // neither saved nor timed.
        if (!typed(appendRegistration(registrations, *members, today, &m_error) &&
                   pickProgram(registrations, program()) && registrations->setValue("MiPay", 50000)) ||
            !time("registration",
                  [&](QString *e) { return saveRegistration(registrations, members, boxes, today, e); }))
            return false;
        // The key of the row just saved, needed to return to it for the edit and the delete.
        const qint64 registration = registrations->currentKey();
        if (!typed(appendCouponSale(coupons, *members, &m_error) && coupons->setValue("OutPay", 100000) &&
                   coupons->setValue("Cnt", 10)) ||
            !time("coupon sale", [&](QString *e) { return saveCouponSale(coupons, members, day, now, e); }))
            return false;
        if (!typed(appendGoodsSale(ledger, *members, &m_error) && pickGoods(ledger, goods()) &&
                   ledger->setValue("PayGubun", PaidByCard)) ||
            !time("goods sale", [&](QString *e) { return saveGoodsSale(ledger, members, day, now, e); }))
            return false;
        // Noted now because the payment below is appended to the same ledger table and moves it
        // off this row.
        const qint64 sale = ledger->currentKey();
        if (!typed(appendPayment(ledger, *members, &m_error) && ledger->setValue("InPay", 20000)) ||
            !time("payment", [&](QString *e) { return savePayment(ledger, members, day, now, e); }))
            return false;
        // Goes back to the saved row and opens it for editing before the value is set. MiPay was
        // saved as 50000 and becomes 0, so there is a real change to save.
        if (!typed(registrations->moveToKey(registration) && registrations->edit() &&
                   registrations->setValue("MiPay", 0)) ||
            !time("registration edit",
                  [&](QString *e) { return saveRegistration(registrations, members, boxes, today, e); }))
            return false;
        // The registration and the goods sale are found again by key. The coupon table needs no
        // such step, as this function has not moved it since the sale was saved. The payment
        // stays, so 1000 rounds leave 1000 of them in the club.
        return typed(registrations->moveToKey(registration)) &&
               time("registration delete",
                    [&](QString *e) { return deleteRegistration(registrations, members, today, e); }) &&
               time("coupon delete", [&](QString *e) { return deleteCouponSale(coupons, members, e); }) &&
               typed(ledger->moveToKey(sale)) &&
               time("goods sale delete", [&](QString *e) { return deleteLedgerRow(ledger, members, e); });
    }

    void report() const
    {
        // A fixed order, because the map would list the actions alphabetically. The names must
        // match those given to time(): value() returns an empty list for one it does not know.
        const QStringList order{"registration", "registration edit",   "coupon sale",   "goods sale",
                                "payment",      "registration delete", "coupon delete", "goods sale delete"};
        out() << QString("%1 %2 %3 %4").arg("action", -22).arg("median", 9).arg("p99", 9).arg("worst", 9)
              << Qt::endl;
        for (const QString &kind : order)
            printTimes(kind, m_times.value(kind), 22);
    }

    // Meaningful after round() returned false.
    QString error() const { return m_error; }

private:
    // Moves the program table to a random row and returns the table itself; the pick is its
    // current row, so it holds only until the table is moved again.
    const DataTable &program()
    {
        m_dm.DbProgram->moveTo(int(m_random.bounded(quint32(m_dm.DbProgram->recordCount()))));
        return *m_dm.DbProgram;
    }
    // Works like program(), on the goods table.
    const DataTable &goods()
    {
        m_dm.DbSangMast->moveTo(int(m_random.bounded(quint32(m_dm.DbSangMast->recordCount()))));
        return *m_dm.DbSangMast;
    }
    // What the dialog does before its OK; false when it could not.
    bool typed(bool done)
    {
        // The append functions write their own reason into m_error; this general text fills in
        // only when there is none.
        if (!done && m_error.isEmpty())
            m_error = "could not fill in the row";
        return done;
    }

    TDm &m_dm;
    // A fixed seed, so each run on the same club starts from the same sequence of random picks.
    QRandomGenerator m_random{20240315};
    // Milliseconds of every call, by action name.
    QMap<QString, QList<double>> m_times;
    QString m_error;
};

// The floor under every action: one row changed and committed durably, nothing else. A change and its
// undoing in turn leave the club as it was.
double bareCommitMedian(TDm &dm)
{
    // Even passes add 1 and odd ones subtract it, so the 200 passes form 100 pairs that cancel
    // out. The count must stay even for that.
    QList<double> times;
    QSqlQuery q(dm.Database);
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Opened after the timer starts, so beginning the transaction is part of the cost.
        Transaction tx(TDm::ConnectionName);
        // coalesce is needed because NULL plus 1 is still NULL, and the row would then not change.
        // The key is that of the member the table stands on, the same in every pass.
        q.exec(QString("UPDATE Gomast SET MiPay = coalesce(MiPay, 0) %1 1 WHERE No = %2")
                   .arg(i % 2 ? '-' : '+')
                   .arg(dm.DbGomast->currentKey()));
        tx.commit();
        times << timer.nsecsElapsed() / 1e6;
    }
    return statsOf(times).median;
}

} // namespace

// Runs the rounds first, then two reference measurements on the same club to set the action times
// against.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // An argument with a leading dash is met with the usage text instead of being opened as a
    // folder.
    if (args.isEmpty() || args[0].startsWith('-'))
        return fail(
            "usage: bench_money APPDIR [ROUNDS]   (APPDIR made by kinetrum_make_club; it is written to)");
    const int rounds = args.value(1, "1000").toInt();
    TDm dm;
    if (QString error; !openClub(args[0], dm, &error))
        return fail(error);
    // Each round picks a random row from all three tables, which needs at least one row in each.
    if (dm.DbGomast->isEmpty() || dm.DbProgram->isEmpty() || dm.DbSangMast->isEmpty())
        return fail("no members, programs or goods in " + args[0] + "; make it with kinetrum_make_club");
    out() << dm.DbGomast->recordCount() << " members in " << dm.dataFolder() << ", " << rounds
          << " rounds, each on a member at random" << Qt::endl;

    Bench bench(dm);
    // The first failure ends the program without a report, so the table printed below covers
    // complete rounds only.
    for (int i = 0; i < rounds; ++i)
        if (!bench.round())
            return fail(bench.error());
    bench.report();

    // For comparison: what re-reading the whole member table after each action would cost.
    QList<double> reloads;
    // Comes after the rounds, so the table is reloaded with their changes in it.
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        dm.DbGomast->refresh();
        reloads << timer.nsecsElapsed() / 1e6;
    }
    out() << "a bare durable commit of one changed row on this disk: median "
          << QString::number(bareCommitMedian(dm), 'f', 2) << " ms" << Qt::endl;
    out() << "reloading the whole member table instead of its current row: median "
          << QString::number(statsOf(reloads).median, 'f', 2) << " ms" << Qt::endl;
    // Includes the reloads above as well as the rounds, being the peak of the whole process.
    out() << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
