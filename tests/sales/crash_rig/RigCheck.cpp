/*
 * Sums each member's rows anew and reports every stored total that differs as one line of text.
 * checkClub opens a named connection, lets check() compare the totals, counts the rows for the
 * summary and closes the connection again. The helpers find the connection by its name, so they
 * work only between that open and close.
 */
#include "RigClub.h"

#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/DateTexts.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace rig {

namespace {
const QString Connection = QStringLiteral("check");

// Returns the first column of the first row, or a null value when the statement fails or finds no
// row; toInt() then makes a count of 0. The false passed to database() keeps Qt from opening a
// closed connection by itself.
QVariant scalar(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(Connection, false));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec() && q.next() ? q.value(0) : QVariant();
}

// What a member's totals must be, summed from their rows alone.
struct Expected
{
    const char *field;
    QString rows;
};
// Pairs a Gomast field with the SQL expression that rebuilds it. For MiPay, a 매출 row owing 1000
// and an 입금 row paying 400 make 600. coalesce turns a sum over no rows into 0, but the two dates
// stay null when no registration ends on or after Today.
const QList<Expected> Totals{
    {"OutPay", "(SELECT coalesce(sum(Outpay), 0) FROM Registry WHERE Gono = :g) + "
               "(SELECT coalesce(sum(OutPay), 0) FROM Inout3 WHERE Gono = :g) + "
               "(SELECT coalesce(sum(OutPay), 0) FROM Inout WHERE Gono = :g AND Gjong = '매출')"},
    {"MiPay", "(SELECT coalesce(sum(MiPay), 0) FROM Registry WHERE Gono = :g) + "
              "(SELECT coalesce(sum(MiPay), 0) FROM Inout WHERE Gono = :g AND Gjong = '매출') - "
              "(SELECT coalesce(sum(InPay), 0) FROM Inout WHERE Gono = :g AND Gjong = '입금')"},
    {"BonusJanPay", "(SELECT coalesce(sum(Point), 0) FROM Inout WHERE Gono = :g)"},
    {"Outcount", "(SELECT coalesce(sum(Cnt), 0) FROM Inout3 WHERE Gono = :g)"},
    {"Jancount", "(SELECT coalesce(sum(Cnt), 0) FROM Inout3 WHERE Gono = :g)"},
    {"StartDate", "(SELECT min(StartDate) FROM Registry WHERE Gono = :g AND EndDate >= :today)"},
    {"EndDate", "(SELECT max(EndDate) FROM Registry WHERE Gono = :g AND EndDate >= :today)"}};

QStringList check()
{
    QStringList faults;
    // A server keeps its own files whole; what its client's death may leave is half an action.
    if (SqlDialect::backendOf(QSqlDatabase::database(Connection, false)) == Backend::Sqlite) {
        const QString integrity = scalar("PRAGMA integrity_check").toString();
        if (integrity != "ok")
            faults << "integrity_check: " + integrity;
    }
    for (const QString &gono : Members) {
        for (const Expected &total : Totals) {
            QSqlQuery q(QSqlDatabase::database(Connection, false));
            q.prepare(QString("SELECT %1, %2 FROM Gomast WHERE Gono = :g").arg(total.field, total.rows));
            q.bindValue(":g", gono);
            // One bound :g serves each place the name occurs in the statement. Of the expressions,
            // just the two date ones contain :today.
            q.bindValue(":today", DateText(Today));
            // A failed query and a member without a Gomast row both become a fault line, and the
            // remaining totals are still checked.
            if (!q.exec() || !q.next()) {
                faults << QString("%1 %2: %3").arg(gono, total.field, q.lastError().text());
                continue;
            }
            // Whole won and whole points: the sums are exact, so they must be equal, not close. The shortest
            // text of a number tells every two numbers apart.
            const QVariant stored = q.value(0), made = q.value(1);
            // Null is compared apart from the text, because a null and an empty text have the same
            // toString(): a StartDate stored as '' where the rows make null is a fault.
            if (stored.isNull() != made.isNull() || stored.toString() != made.toString())
                faults << QString("member %1: %2 is %3, its rows make %4")
                              .arg(gono, total.field, stored.toString(), made.toString());
        }
    }
    return faults;
}
} // namespace

QStringList checkClub(const QString &appDir, QString *summary)
{
    AppFolders::setAppDir(appDir);
    QString error;
    // If the connection cannot be opened, the error is the single fault returned and summary keeps
    // what the caller had in it.
    if (!SqlConnection::open(Connection, readDatabaseAlias("Quorvel2"), &error))
        return {error};
    const QStringList faults = check();
    *summary = QString("%1 members, %2 registrations, %3 coupon sales, %4 ledger rows: %5")
                   .arg(Members.size())
                   .arg(scalar("SELECT count(*) FROM Registry").toInt())
                   .arg(scalar("SELECT count(*) FROM Inout3").toInt())
                   .arg(scalar("SELECT count(*) FROM Inout").toInt())
                   .arg(faults.isEmpty() ? "all totals agree" : QString("%1 faults").arg(faults.size()));
    SqlConnection::close(Connection);
    return faults;
}

} // namespace rig
