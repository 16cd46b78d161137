/*
 * Plays one front desk of a club and sets up the club it works in. prepareClub fills the tables
 * once; workAtDesk then opens a data module, waits for the common start time and calls Desk::act
 * until its time is up. Each action goes through the data module's tables, whose current rows
 * carry the chosen member, goods or program into the core functions. Results gather in one Tally,
 * which line and fromLine carry between processes as text.
 */
#include "Desk.h"

#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "attendance/core/CheckIn.h"
#include "attendance/core/CheckInRules.h"
#include "members/core/MemberRules.h"
#include "sales/core/Coupons.h"
#include "sales/core/Goods.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/Payments.h"
#include "sales/core/Registrations.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <optional>

using namespace app;
using namespace sales;

namespace desks {

namespace {

// Returns false whatever the reason, so a caller can write return fail(...) or put it after ||.
// The error pointer is written without a check and must not be null.
bool fail(const QString &why, QString *error)
{
    *error = why;
    return false;
}

bool set(DataTable *rows, const QString &field, const QVariant &value, QString *error)
{
    return rows->setValue(field, value) || fail(rows->lastError(), error);
}

bool exec(TDm &dm, const QString &sql, QString *error)
{
    QSqlQuery q(dm.Database);
    return q.exec(sql) || fail(sql + ": " + q.lastError().text(), error);
}

// Asks the database itself, so a number saved by the other desk counts too. A failed query also
// gives false, which makes makeMember return its refusal instead of trying again.
bool numberTaken(TDm &dm, const QString &gono)
{
    QSqlQuery q(dm.Database);
    q.prepare("SELECT count(*) FROM Gomast WHERE Gono = ?");
    q.addBindValue(gono);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

// A refusal because the other desk held the database or the member's row
// longer than the wait allows: acceptable when rare, never a wrong total.
bool isBusy(const QString &error)
{
    return error.startsWith("다른 자리에서 자료를 저장하고 있습니다") || error.contains("lock timeout") ||
           error.contains("database is locked");
}

// Registers the member on DbGomast's current row, so callers must have located or just made that
// member. The paid part is worked out from the other two: 300000 charged with 50000 owing stores
// InPay 250000.
bool registration(TDm &dm, const QDate &start, int months, double charged, double owing, const QDate &today,
                  QString *error)
{
    DataTable *rows = dm.DbRegistry;
    if (!appendRegistration(rows, *dm.DbGomast, today, error))
        return false;
    dm.DbProgram->first();
    if (!pickProgram(rows, *dm.DbProgram)) {
        rows->cancel();
        return fail("no program to register for", error);
    }
    return set(rows, "Outpay", charged, error) && set(rows, "InPay", charged - owing, error) &&
           set(rows, "MiPay", owing, error) &&
           saveRegistration(
               rows, dm.DbGomast,
               {DateText(today), DateText(start), DateText(periodEndDate(start, months)), "00:00", "24:00"},
               today, error);
}

struct SharedMember
{
    QString gono;
    QString kind;
};

// Holds the data module by reference and the tally by pointer, owning neither, so both must
// outlive it.
class Desk
{
public:
    Desk(TDm &dm, quint32 seed, Tally *tally) : m_dm(dm), m_random(seed), m_tally(tally)
    {
        QSqlQuery q(dm.Database);
        q.exec("SELECT Gono, Gubun FROM Gomast ORDER BY No LIMIT 4");
        while (q.next())
            m_members.append({q.value(0).toString(), q.value(1).toString()});
    }

    // `dayEnds` is when the day ends (ms since the epoch); check-ins only while `checkInHours`.
    bool act(const QDate &day, qint64 dayEnds, bool checkInHours, QString *error)
    {
        const QDateTime now(day, QTime(10, 0));
        // Both desks begin with a new member, so their first numbers meet.
        if (m_acted++ % 12 == 0)
            return makeMember(m_dm, PeriodMember, m_tally, error);
        // Needs a filled list, so hasMembers must have been checked before the first act.
        const SharedMember &member = m_members[pick(int(m_members.size()))];
        // Moves the member table to the chosen member, because the sales below take their member
        // from its current row and an earlier action may have left it elsewhere.
        if (!m_dm.DbGomast->locate("Gono", member.gono))
            return fail("member " + member.gono + " not found", error);
        // Draws 0, 1 and 2 have one chance in six each, and 3 to 5 fall to the default, so half
        // the draws are check-ins during check-in hours and payments otherwise.
        switch (pick(6)) {
        case 0: return goodsSale(now, error);
        case 1: return payment(now, error);
        case 2: return member.kind == PeriodMember ? newRegistration(day, error) : couponSale(now, error);
        default: return checkInHours ? checkIn(member, now, dayEnds, error) : payment(now, error);
        }
    }

    bool hasMembers() const { return m_members.size() == 4; }

private:
    int pick(int count) { return int(m_random.bounded(quint32(count))); }
    double won(int thousands) { return 1000.0 * (1 + pick(thousands)); }
    QString payKind() { return QStringList{PaidInCash, PaidByCard, PaidFromPoints}[pick(3)]; }

    bool goodsSale(const QDateTime &now, QString *error)
    {
        DataTable *rows = m_dm.DbInout;
        if (!m_dm.DbSangMast->moveTo(pick(m_dm.DbSangMast->recordCount())))
            return fail("no goods to sell", error);
        if (!appendGoodsSale(rows, *m_dm.DbGomast, error))
            return false;
        pickGoods(rows, *m_dm.DbSangMast);
        const double total = rows->number("Danga") * (1 + pick(3));
        // The + 1 lets the full price be drawn: a total of 5000 gives pick(51), so paid runs from
        // 0 to 5000 in hundreds and the unpaid rest does not go below zero.
        const double paid = 100.0 * pick(int(total / 100) + 1);
        return set(rows, "OutPay", total, error) && set(rows, "InPay", paid, error) &&
               set(rows, "MiPay", total - paid, error) && set(rows, "PayGubun", payKind(), error) &&
               saveGoodsSale(rows, m_dm.DbGomast, DateText(now.date()), now, error);
    }

    bool payment(const QDateTime &now, QString *error)
    {
        DataTable *rows = m_dm.DbInout;
        return appendPayment(rows, *m_dm.DbGomast, error) && set(rows, "InPay", 100.0 * pick(301), error) &&
               set(rows, "PayGubun", payKind(), error) &&
               savePayment(rows, m_dm.DbGomast, DateText(now.date()), now, error);
    }

    bool couponSale(const QDateTime &now, QString *error)
    {
        DataTable *rows = m_dm.DbInout3;
        return appendCouponSale(rows, *m_dm.DbGomast, error) && set(rows, "OutPay", won(50), error) &&
               set(rows, "Cnt", 1 + pick(2), error) &&
               saveCouponSale(rows, m_dm.DbGomast, DateText(now.date()), now, error);
    }

    // Periods that begin up to half a year back and end years ahead, so every one counts on every day of
    // the run and the member's period is simply the first start and the last end.
    bool newRegistration(const QDate &day, QString *error)
    {
        // Owing is drawn from 0 up to the whole charge: 5000 charged gives pick(6), so 0 to 5000.
        // Starts count back from FirstDay and not from the current day; the earliest, 179 days
        // before, with the shortest term of 60 months, still ends in 2028.
        const double charged = won(300);
        return registration(m_dm, FirstDay.addDays(-pick(180)), 60 + pick(25), charged,
                            1000.0 * pick(int(charged / 1000) + 1), day, error);
    }

    // Returns true for a visit that was turned down as well: that is an answer, counted as
    // refused, while false means the check-in itself could not be carried out.
    bool checkIn(const SharedMember &member, const QDateTime &now, qint64 dayEnds, QString *error)
    {
        attendance::CheckInResult result;
        if (!attendance::checkInMember(TDm::ConnectionName, member.gono,
                                       member.kind == CouponMember ? attendance::CheckInKind::Coupon
                                                                   : attendance::CheckInKind::Period,
                                       false, now, &result, error))
            return false;
        if (result.admitted()) {
            ++m_tally->admitted;
            if (QDateTime::currentMSecsSinceEpoch() >= dayEnds)
                m_tally->lateVisits << member.gono + ' ' + DateText(now.date());
            // The check-in ran by connection name and not through this table, so the current row
            // is read again to pick up what it changed.
            m_dm.DbGomast->refreshCurrent();
        } else {
            ++m_tally->refused;
        }
        return true;
    }

    TDm &m_dm;
    QRandomGenerator m_random;
    Tally *m_tally;
    QList<SharedMember> m_members;
    int m_acted = 0;
};

} // namespace

QString Tally::line() const
{
    return QString("actions=%1 made=%2 retries=%3 admitted=%4 refused=%5 busy=%6 failed=%7 late=%8")
        .arg(actions)
        .arg(membersMade)
        .arg(numberRetries)
        .arg(admitted)
        .arg(refused)
        .arg(busy)
        .arg(failures.size())
        .arg(lateVisits.size());
}

// A key that is absent reads as 0, so an empty line gives an all-zero tally. The failed and late
// counts are left out because the lists cannot be rebuilt from their sizes; the test's finished
// function takes those from the other output lines.
Tally Tally::fromLine(const QString &line)
{
    QHash<QString, int> values;
    for (const QString &pair : line.split(' ', Qt::SkipEmptyParts))
        values.insert(pair.section('=', 0, 0), pair.section('=', 1).toInt());
    Tally tally;
    tally.actions = values.value("actions");
    tally.membersMade = values.value("made");
    tally.numberRetries = values.value("retries");
    tally.admitted = values.value("admitted");
    tally.refused = values.value("refused");
    tally.busy = values.value("busy");
    return tally;
}

// Asking for the next number and saving it are separate steps, so both desks can be given the same
// one and the later save is refused. That refusal leads to another attempt; any other ends the
// call with its error intact.
bool makeMember(TDm &dm, const QString &kind, Tally *tally, QString *error)
{
    DataTable *members = dm.DbGomast;
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::optional<QString> gono =
            members::nextMemberNumber(TDm::ConnectionName, dm.DbSetUp->number("ReadEnd"), error);
        if (!gono || !members::appendNewMember(members, *gono, "회원" + *gono, FirstDay, error))
            return false;
        error->clear();
        if (set(members, "Gubun", kind, error) &&
            set(members, "Status", members::statusOnConfirm(kind, {}, {}, 0, FirstDay), error) &&
            members::confirmMember(members, error)) {
            ++tally->membersMade;
            return true;
        }
        members->cancel();
        if (!numberTaken(dm, *gono))
            return false;
        ++tally->numberRetries;
    }
    return fail("twenty member numbers in a row were taken by the other desk", error);
}

// Returns an empty text on success. The order matters: the raw SQL bypasses the loaded tables, so
// they are refreshed before use, and each registration follows the makeMember whose member it
// belongs to.
QString prepareClub(TDm &dm)
{
    QString error;
    Tally tally;
    const bool made = exec(dm, "UPDATE Setup SET CashRate = 5, CreditRate = 2", &error) &&
                      exec(dm,
                           "INSERT INTO Program (ProgramCode, ProgramName, Week, ProgramTime, Pay) "
                           "VALUES ('0001', '헬스 자유이용', '월화수목금토일', 12, 300000)",
                           &error) &&
                      exec(dm,
                           "INSERT INTO SangMast (SangCode, SangPumName, Pay) VALUES ('0001', '생수', 1000), "
                           "('0002', '단백질 음료', 2500), ('0003', '수건', 4000)",
                           &error) &&
                      dm.DbSetUp->refresh() && dm.DbProgram->refresh() && dm.DbSangMast->refresh() &&
                      makeMember(dm, PeriodMember, &tally, &error) &&
                      registration(dm, QDate(2024, 1, 1), 84, 300000, 50000, FirstDay, &error) &&
                      makeMember(dm, PeriodMember, &tally, &error) &&
                      registration(dm, QDate(2024, 2, 1), 84, 300000, 0, FirstDay, &error) &&
                      makeMember(dm, CouponMember, &tally, &error) &&
                      makeMember(dm, CouponMember, &tally, &error);
    return made ? QString() : error.isEmpty() ? QString("the club could not be set up") : error;
}

// Must use the same order and limit as Desk's constructor, so that the totals are checked for the
// members the desks worked on.
QStringList sharedMembers(TDm &dm)
{
    QStringList numbers;
    QSqlQuery q(dm.Database);
    q.exec("SELECT Gono FROM Gomast ORDER BY No LIMIT 4");
    while (q.next())
        numbers << q.value(0).toString();
    return numbers;
}

Tally workAtDesk(const QString &appDir, quint32 seed, qint64 startMs, int ms)
{
    Tally tally;
    AppFolders::setAppDir(appDir);
    TDm dm;
    QString error;
    if (!dm.DataModuleCreate(&error)) {
        tally.failures << "opening the club: " + error;
        return tally;
    }
    Desk desk(dm, seed, &tally);
    if (!desk.hasMembers()) {
        tally.failures << "the club does not have its four members";
        return tally;
    }
    // Polls until the common start so both desks begin together; a desk that opened late goes
    // straight on.
    while (QDateTime::currentMSecsSinceEpoch() < startMs)
        QThread::msleep(1);
    for (qint64 at = QDateTime::currentMSecsSinceEpoch(); at < startMs + ms;
         at = QDateTime::currentMSecsSinceEpoch()) {
        // 450 ms after the start is day 2, which ends at 600; 150 ms remain, more than 100, so
        // check-ins are allowed. At 520 ms, 80 remain and they are not.
        const qint64 dayIndex = (at - startMs) / DayMs;
        const qint64 dayEnds = startMs + (dayIndex + 1) * DayMs;
        ++tally.actions;
        if (desk.act(FirstDay.addDays(dayIndex), dayEnds, dayEnds - at > DayMs / 2, &error))
            continue;
        // The operator gives up on what the dialog still holds.
        for (DataTable *table : dm.tables())
            table->cancel();
        // Busy refusals are just counted, for the test limits their share. Others keep their text,
        // simplified to one line because finished reads failures line by line.
        if (isBusy(error))
            ++tally.busy;
        else
            tally.failures << error.simplified();
    }
    return tally;
}

} // namespace desks
