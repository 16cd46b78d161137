/*
 * Keeps the life of a member row in Gomast, from numbering and appending through confirming to
 * deleting, together with the other tables that hold the member's number. A new row is appended
 * with starting values, filled in by the caller and stored by confirmMember or
 * confirmNumberedMember, which share one transactional helper. The two deletions also run in a
 * transaction each, so the tables change together or stay as they were. Functions report failure
 * through their result and put the reason in *error.
 */
#include "members/core/MemberRules.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "app/core/SqlStatement.h"
#include "app/core/TextRules.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

using namespace app;

namespace members {

namespace {
const QStringList Kinds{"일반회원", "기간회원", "쿠폰회원"};
// Every table that repeats a member's number and name.
const QStringList NameCopies{"Inout", "Inout3", "Raca", "Raca1", "RacaUsed", "Registry", "Visit", "Holding"};
// NameCopies without Raca and Raca1: deleteMember empties a locker's row for the next holder
// instead of removing it.
const QStringList MemberRows{"RacaUsed", "Registry", "Inout", "Inout3", "Visit", "Holding"};
const QString NumberInUseText = QStringLiteral("이미 있는 번호입니다.\r\r다른 번호를 입력하세요");
// Desks making members at once rarely meet more than once or twice.
constexpr int NumberingTries = 5;

// NumberInUse is kept apart from No because it alone is worth another try under a different
// number.
enum class Confirmed
{
    Yes,
    NumberInUse,
    No
};

// Whether a stored member has the number of the new member being posted: the
// unique index refused it because another desk stored it first.
bool numberTaken(const DataTable *members)
{
    const QVariant gono = members->value("Gono");
    // An edited member's own stored row would match its number, so only an appended row is asked
    // about.
    if (members->state() != DataTable::State::Insert || gono.isNull())
        return false;
    QSqlQuery q(QSqlDatabase::database(members->connectionName(), false));
    return runStatement(q, "SELECT 1 FROM Gomast WHERE Gono = ?", {gono}) && q.next();
}

// Renames the copies first, then posts the row. If a new member's number already belongs to
// someone else, the renames have touched that person's rows, and it is the rollback after the
// refused post that restores their name.
Confirmed confirm(DataTable *members, QString *error)
{
    // Tells a refused post, where the row is still being edited, from a transaction that failed
    // after the post had succeeded.
    bool posted = false;
    const bool confirmed = inTransaction(members->connectionName(), error, [&] {
        QSqlQuery q(QSqlDatabase::database(members->connectionName(), false));
        const QVariant gono = members->value("Gono");
        const QVariant name = members->value("Name");
        if (!gono.isNull()) {
            for (const QString &table : NameCopies)
                if (!runStatement(q, QString("UPDATE %1 SET Name = ? WHERE Gono = ?").arg(table),
                                  {name, gono}, error))
                    return false;
        }
        if (!members->post()) {
            *error = members->lastError();
            return false;
        }
        posted = true;
        return true;
    });
    if (confirmed)
        return Confirmed::Yes;
    // The posted row went back with the transaction: the table shows what is stored.
    if (posted)
        members->refresh();
    else if (numberTaken(members)) {
        *error = NumberInUseText;
        return Confirmed::NumberInUse;
    }
    return Confirmed::No;
}

} // namespace

QString formatMemberNumber(qint64 number, double readEnd)
{
    // The width is the count of zeros LeftText leaves, with readEnd rounded to the nearest whole
    // number. Number 42 with readEnd 6 gives "000042"; a number longer than the width keeps all
    // its digits.
    const int width = LeftText(QString(25, '0'), int(std::lround(readEnd))).size();
    return QString("%1").arg(number, width, 10, QChar('0'));
}

std::optional<QString> nextMemberNumber(const QString &connectionName, double readEnd, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    if (!q.exec("SELECT Gono FROM Gomast WHERE Gono IS NOT NULL ORDER BY Gono DESC LIMIT 1")) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    // Stays 0 when no member has a number, so the first one becomes 1, or "00001" with readEnd 5.
    qint64 last = 0;
    if (q.next()) {
        const QString text = q.value(0).toString();
        bool ok = false;
        last = text.toLongLong(&ok);
        if (!ok || last < 0) {
            *error = QString("마지막 회원번호 [%1]이(가) 숫자가 아니어서 새 회원번호를 만들 수 없습니다.\r\r"
                             "회원번호를 직접 정하려면 카드로 등록하세요.")
                         .arg(text);
            return std::nullopt;
        }
    }
    return formatMemberNumber(last + 1, readEnd);
}

bool appendNewMember(DataTable *members, const QString &gono, const QString &name, const QDate &today,
                     QString *error)
{
    const QString day = DateText(today);
    const QList<std::pair<const char *, QVariant>> values{
        {"Gono", gono},     {"Name", name},    {"Gubun", "기간회원"}, {"Status", "F"},    {"Incount", 0},
        {"Outcount", 0},    {"Jancount", 0},   {"OutPay", 0},         {"BonusJanPay", 0}, {"MiPay", 0},
        {"FirstDate", day}, {"LastDate", day}, {"StartDate", " "},    {"EndDate", " "},   {"Dmto", "자택"},
        {"Dmyn", "발송함"}, {"Nai", 0},        {"bEm", "양"}};
    if (!members->append()) {
        *error = members->lastError();
        return false;
    }
    // A refused value cancels the append, so the caller never goes on with a half-filled row. On
    // success the row is still unposted.
    for (const auto &[field, value] : values) {
        if (!members->setValue(field, value)) {
            *error = members->lastError();
            members->cancel();
            return false;
        }
    }
    return true;
}

bool isMemberKind(const QString &kind)
{
    return Kinds.contains(kind);
}

QString statusOnConfirm(const QString &kind, const QString &startDate, const QString &endDate,
                        double jancount, const QDate &today)
{
    if (kind == "일반회원")
        return "Anyall";
    if (kind == "쿠폰회원")
        return jancount >= 1 ? "True" : "False";
    if (!IsDateText(startDate) || !IsDateText(endDate))
        return "False";
    return dateFromText(startDate) <= today && today <= dateFromText(endDate) ? "True" : "False";
}

bool confirmMember(DataTable *members, QString *error)
{
    return confirm(members, error) == Confirmed::Yes;
}

// Posts at most five times and renumbers between posts, so at most four times. The fifth refusal
// is returned with NumberInUseText in *error. Each new number is read afresh from Gomast, because
// other desks may have stored more in the meantime.
bool confirmNumberedMember(DataTable *members, double readEnd, QString *error)
{
    for (int tries = 1;; ++tries) {
        const Confirmed confirmed = confirm(members, error);
        if (confirmed != Confirmed::NumberInUse || tries == NumberingTries)
            return confirmed == Confirmed::Yes;
        const std::optional<QString> next = nextMemberNumber(members->connectionName(), readEnd, error);
        if (!next)
            return false;
        if (!members->setValue("Gono", *next)) {
            *error = members->lastError();
            return false;
        }
    }
}

bool deleteMember(const QString &connectionName, qint64 memberKey, QString *error)
{
    return inTransaction(connectionName, error, [&] {
        QSqlQuery q(QSqlDatabase::database(connectionName, false));
        if (!runStatement(q, "SELECT Gono, Sex FROM Gomast WHERE No = ?", {memberKey}, error))
            return false;
        if (!q.next()) {
            *error = "삭제할 회원이 없습니다.";
            return false;
        }
        // Number and locker table are taken out of q before it is reused for the statements below,
        // which replace its result.
        const QVariant gono = q.value(0);
        const QString lockers = q.value(1).toString() == "남" ? "Raca" : "Raca1";
        // The other tables know the member only by number, so without one there is nothing to find
        // there and only the Gomast row goes.
        if (!gono.isNull()) {
            if (!runStatement(
                    q,
                    QString("UPDATE %1 SET Gono = NULL, Name = NULL, sDate = NULL, eDate = NULL, Pay = 0, "
                            "prePay = 0, Status = 0 WHERE Gono = ?")
                        .arg(lockers),
                    {gono}, error))
                return false;
            for (const QString &table : MemberRows)
                if (!runStatement(q, QString("DELETE FROM %1 WHERE Gono = ?").arg(table), {gono}, error))
                    return false;
        }
        return runStatement(q, "DELETE FROM Gomast WHERE No = ?", {memberKey}, error);
    });
}

// visitKey must be a visit of memberKey, as the counts are changed by memberKey alone. For a
// coupon member, Incount 5 and Jancount 3 become 4 and 4; for other kinds Jancount stays.
bool deleteVisit(const QString &connectionName, qint64 visitKey, qint64 memberKey, QString *error)
{
    return inTransaction(connectionName, error, [&] {
        QSqlQuery q(QSqlDatabase::database(connectionName, false));
        return runStatement(q, "DELETE FROM Visit WHERE No = ?", {visitKey}, error) &&
               runStatement(
                   q,
                   "UPDATE Gomast SET Incount = coalesce(Incount, 0) - 1, Jancount = CASE WHEN Gubun = "
                   "'쿠폰회원' "
                   "THEN coalesce(Jancount, 0) + 1 ELSE Jancount END WHERE No = ?",
                   {memberKey}, error);
    });
}

std::optional<MemberCounts> countMembers(const QString &connectionName, bool withActive, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    const QString active = "(SELECT count(*) FROM Gomast WHERE Status = 'True' AND Gubun = '%1')";
    // Without the active counts two literal zeros take their places, so the result has three
    // columns either way. The active counts rely on the stored Status and are as current as its
    // last update.
    const QString sql =
        "SELECT (SELECT count(*) FROM Gomast), " +
        (withActive ? active.arg("기간회원") + ", " + active.arg("쿠폰회원") : QString("0, 0"));
    if (!q.exec(sql) || !q.next()) {
        *error = q.lastError().text();
        return std::nullopt;
    }
    return MemberCounts{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()};
}

} // namespace members
