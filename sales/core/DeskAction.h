#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace app {
class DataTable;
}

namespace sales {

// Runs one money action at the desk: work writes the row of `rows` and the
// member's totals, all in one transaction. Committed, the member's table
// object reads its current row again, and the detail tables follow it.
// Otherwise nothing is written and a row that was being added or edited is
// back in that state with what the operator typed, so the dialog can stay open.
bool runDeskAction(app::DataTable *rows, app::DataTable *members, const std::function<bool(QString *)> &work,
                   QString *error);

// Statements of an action, with bound values.
bool execSql(const QString &connectionName, const QString &sql, const QVariantList &values, QString *error);
// The first row of a query; false, with the reason, when there is none.
bool selectRow(const QString &connectionName, const QString &sql, const QVariantList &values,
               QVariantList *row, QString *error);
// selectRow of the rows an action decides on (no aggregates): on a server they
// stay locked until the action ends, so a second desk deciding on the same rows
// waits, then reads what the first one wrote.
bool selectLockedRow(const QString &connectionName, const QString &sql, const QVariantList &values,
                     QVariantList *row, QString *error);
// Holds the member's row until the action ends, so that what the action reads
// of the member's other rows cannot change under it. False when there is no
// such member.
bool lockMember(const QString &connectionName, const QVariant &gono, QString *error);

// Changes the member's totals in SQL ("OutPay = coalesce(OutPay, 0) + ?"),
// never by writing back a value read earlier. Fails when no member has the number.
bool changeMember(const QString &connectionName, const QVariant &gono, const QString &assignments,
                  QVariantList values, QString *error);

// A detail row without a member number belongs to no one's totals; false, with the reason.
bool hasMember(const QVariant &gono, QString *error);

} // namespace sales
