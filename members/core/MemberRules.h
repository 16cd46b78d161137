#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace app {
class DataTable;
}

namespace members {

// The member number after the last one in number order, zero-padded to the
// card width `ReadEnd` (1 to 25; outside that no padding). Nothing, with the
// reason, when the last number is not a whole number.
std::optional<QString> nextMemberNumber(const QString &connectionName, double readEnd, QString *error);
QString formatMemberNumber(qint64 number, double readEnd);

// Appends a member with the values a new member starts with; the caller's form then fills it in.
bool appendNewMember(app::DataTable *members, const QString &gono, const QString &name, const QDate &today,
                     QString *error);

// The status a member is stored with when the entry form is confirmed.
QString statusOnConfirm(const QString &kind, const QString &startDate, const QString &endDate,
                        double jancount, const QDate &today);
bool isMemberKind(const QString &kind);

// Posts the member being edited and writes its name into every table that
// repeats it, in one transaction. On failure the row stays in its edit or
// append state; a new member whose number another member has is refused with
// "이미 있는 번호입니다.".
bool confirmMember(app::DataTable *members, QString *error);
// The same for a new member numbered by nextMemberNumber: when another desk
// stored that number first, the member takes the next free one and is posted
// again, a few times over.
bool confirmNumberedMember(app::DataTable *members, double readEnd, QString *error);

// Deletes a member with every row of theirs and frees their locker, in one transaction.
bool deleteMember(const QString &connectionName, qint64 memberKey, QString *error);

// Deletes one visit and takes it off the member's counts (a coupon member gets the use back).
bool deleteVisit(const QString &connectionName, qint64 visitKey, qint64 memberKey, QString *error);

struct MemberCounts
{
    int total = 0;
    int activePeriod = 0;
    int activeCoupon = 0;
};
// The totals of the member screen; the two active counts only when asked for.
std::optional<MemberCounts> countMembers(const QString &connectionName, bool withActive, QString *error);

} // namespace members
