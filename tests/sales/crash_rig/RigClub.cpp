/*
 * Builds a small club and then loads it with random money actions made through the sales
 * functions. prepareClub creates the tables, members, goods and rates; workOnClub opens such a
 * folder and lets a Worker act until the count is reached or an action fails. The sales functions
 * work on the current rows of the tables, so an action first moves the cursors it depends on.
 * Failures travel as text: the functions returning a QString give an empty one on success, while
 * Worker's actions return false and fill in the reason.
 */
#include "RigClub.h"

#include "app/core/AppFolders.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "sales/core/Coupons.h"
#include "sales/core/Goods.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/Payments.h"
#include "sales/core/Registrations.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

#include <cstdio>

using namespace app;
using namespace sales;

namespace rig {

namespace {

// The folder has to be set before DataModuleCreate, which receives no path of its own.
QString openClub(const QString &appDir, TDm *dm)
{
    AppFolders::setAppDir(appDir);
    QString error;
    dm->DataModuleCreate(&error);
    return error;
}

QString exec(TDm &dm, const QString &sql)
{
    QSqlQuery q(dm.Database);
    return q.exec(sql) ? QString() : sql + ": " + q.lastError().text();
}

// Draws all its choices from one seeded generator. Some ranges are record counts, so a seed
// repeats the same choices only on a club that holds the same rows.
class Worker
{
public:
    Worker(TDm &dm, quint32 seed) : m_dm(dm), m_random(seed) {}

    // One random action on a random member; false, with the reason, when it fails.
    bool act(QString *error)
    {
        if (!m_dm.DbGomast->locate("Gono", Members[pick(Members.size())]))
            return fail("no member", error);
        // The 13 numbers weight the actions: a new registration has 3 of them, a coupon sale, a
        // goods sale and a payment 2 each, an edit and the three deletions 1 each. The club
        // therefore tends to gain rows faster than it loses them.
        switch (pick(13)) {
        case 0:
        case 1:
        case 2: return newRegistration(error);
        case 3: return editRegistration(error);
        case 4:
            // With no row to choose, the || ends here with true: having nothing to delete counts
            // as done, not as a failure that would stop the run.
            return !choose(m_dm.DbRegistry) || deleteRegistration(m_dm.DbRegistry, members(), Today, error);
        case 5:
        case 6: return couponSale(error);
        case 7: return !choose(m_dm.DbInout3) || deleteCouponSale(m_dm.DbInout3, members(), error);
        case 8:
        case 9: return goodsSale(error);
        case 10:
        case 11: return payment(error);
        default: return !choose(m_dm.DbInout) || deleteLedgerRow(m_dm.DbInout, members(), error);
        }
    }

private:
    // Gives 0 to count - 1, so callers add 1 where the upper end is to be reached.
    int pick(int count) { return int(m_random.bounded(quint32(count))); }
    // Whole thousands with both ends included: won(300) is 0 to 300000.
    double won(int thousands) { return 1000.0 * pick(thousands + 1); }
    QString kind() { return QStringList{PaidInCash, PaidByCard, PaidFromPoints}[pick(3)]; }
    DataTable *members() { return m_dm.DbGomast; }
    static bool fail(const QString &what, QString *error)
    {
        *error = what;
        return false;
    }
    // Moves to a random row; false when there is none.
    bool choose(DataTable *rows) { return !rows->isEmpty() && rows->moveTo(pick(rows->recordCount())); }
    bool set(DataTable *rows, const QString &field, const QVariant &value, QString *error)
    {
        return rows->setValue(field, value) || fail(rows->lastError(), error);
    }

    // Splits the charge into paid and owing, so 300000 with 100000 owing stores an InPay of
    // 200000. The row must already be open, which the callers do with appendRegistration or
    // edit().
    bool registration(double charged, double owing, const RegistrationBoxes &boxes, QString *error)
    {
        DataTable *rows = m_dm.DbRegistry;
        return set(rows, "Outpay", charged, error) && set(rows, "InPay", charged - owing, error) &&
               set(rows, "MiPay", owing, error) && saveRegistration(rows, members(), boxes, Today, error);
    }

    bool newRegistration(QString *error)
    {
        // pick(121) - 90 is -90 to 30 days, which puts starts from 2023-12-16 to 2024-04-14, on
        // both sides of Today.
        const QDate start = Today.addDays(pick(121) - 90);
        const double charged = won(300);
        // Opens at 06:00 to 10:00 and ends at 18:00 to 24:00; the padding to two digits keeps 6 as
        // 06.
        const QString startTime = QString("%1:00").arg(6 + pick(5), 2, 10, QChar('0'));
        const QString endTime = QString("%1:00").arg(18 + pick(7), 2, 10, QChar('0'));
        return appendRegistration(m_dm.DbRegistry, *members(), Today, error) &&
               registration(charged, 1000.0 * pick(int(charged / 1000) + 1),
                            {DateText(Today), DateText(start), DateText(periodEndDate(start, pick(4))),
                             startTime, endTime},
                            error);
    }

    bool editRegistration(QString *error)
    {
        DataTable *rows = m_dm.DbRegistry;
        // An empty table has nothing to edit, so a registration is made instead and the run goes
        // on.
        if (!choose(rows))
            return newRegistration(error);
        if (!rows->edit())
            return fail(rows->lastError(), error);
        const double charged = won(300);
        // The owing part is drawn from the new charge: 120000 gives pick(121), so 0 to 120000 and
        // never more than is charged.
        return registration(charged, 1000.0 * pick(int(charged / 1000) + 1),
                            {rows->text("GDate"), rows->text("StartDate"), rows->text("EndDate"),
                             rows->text("StartTime"), rows->text("EndTime")},
                            error);
    }

    bool couponSale(QString *error)
    {
        DataTable *rows = m_dm.DbInout3;
        return appendCouponSale(rows, *members(), error) && set(rows, "OutPay", won(100), error) &&
               set(rows, "Cnt", 1 + pick(10), error) &&
               saveCouponSale(rows, members(), DateText(Today), QDateTime::currentDateTime(), error);
    }

    bool goodsSale(QString *error)
    {
        DataTable *rows = m_dm.DbInout;
        // pickGoods below reads the current goods row, so one is chosen before the sale is
        // started.
        if (!choose(m_dm.DbSangMast))
            return fail("no goods to sell", error);
        if (!appendGoodsSale(rows, *members(), error))
            return false;
        pickGoods(rows, *m_dm.DbSangMast);
        // Danga is read after pickGoods, for one to three pieces. With a Danga of 2500 and two
        // pieces the total is 5000, and the paid part is 0 to 5000 in steps of 100.
        const double total = rows->number("Danga") * (1 + pick(3));
        const double paid = 100.0 * pick(int(total / 100) + 1);
        return set(rows, "OutPay", total, error) && set(rows, "InPay", paid, error) &&
               set(rows, "MiPay", total - paid, error) && set(rows, "PayGubun", kind(), error) &&
               saveGoodsSale(rows, members(), DateText(Today), QDateTime::currentDateTime(), error);
    }

    bool payment(QString *error)
    {
        // The amount runs from -1000 to 50000 in steps of 100, so 11 of the 511 draws are zero or
        // negative.
        DataTable *rows = m_dm.DbInout;
        return appendPayment(rows, *members(), error) &&
               set(rows, "InPay", 100.0 * (pick(511) - 10), error) && set(rows, "PayGubun", kind(), error) &&
               savePayment(rows, members(), DateText(Today), QDateTime::currentDateTime(), error);
    }

    TDm &m_dm;
    QRandomGenerator m_random;
};

} // namespace

QString prepareClub(const QString &appDir)
{
    AppFolders::setAppDir(appDir);
    // Each later step runs only while error is empty, so the first failure is the one returned.
    // The tables must exist before the data module opens on them.
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    TDm dm;
    if (error.isEmpty())
        error = openClub(appDir, &dm);
    for (const QString &gono : Members)
        if (error.isEmpty())
            error = exec(
                dm, QString("INSERT INTO Gomast (Gono, Name, Gubun, OutPay, MiPay, BonusJanPay, Outcount, "
                            "Jancount, Status) VALUES ('%1', '회원%1', '기간회원', 0, 0, 0, 0, 0, 'False')")
                        .arg(gono));
    if (error.isEmpty())
        error = exec(dm, "INSERT INTO SangMast (SangCode, SangPumName, Pay) VALUES ('0001', '생수', 1000), "
                         "('0002', '단백질 음료', 2500), ('0003', '수건', 4000)");
    // Paid amounts come in steps of 100 won, which 5 and 2 percent turn into 5 and 2 points,
    // without fractions.
    if (error.isEmpty())
        error = exec(dm, "UPDATE Setup SET CashRate = 5, CreditRate = 2");
    return error;
}

QString workOnClub(const QString &appDir, quint32 seed, qint64 actions)
{
    TDm dm;
    QString error = openClub(appDir, &dm);
    if (!error.isEmpty())
        return error;
    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, and a killed process loses its buffer; without the flush a
    // waiting reader might never see the word.
    std::fflush(stdout);
    Worker worker(dm, seed);
    // A negative count never ends the loop. With 0 nothing is done and "working" is not written.
    for (qint64 done = 0; actions < 0 || done < actions; ++done) {
        if (!worker.act(&error))
            return error;
        if (done == 0) {
            std::fputs("working\n", stdout);
            std::fflush(stdout);
        }
    }
    return {};
}

} // namespace rig
