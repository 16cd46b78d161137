/*
 * Runs a desk action as one transaction and keeps the table objects in step with its outcome.
 * runDeskAction takes a snapshot of the pending row, runs the callback, then rereads the member on
 * success or restores the snapshot on failure. The statement helpers look the connection up by
 * name, so they join that transaction only when the callback passes the connection name of `rows`.
 */
#include "sales/core/DeskAction.h"

#include "app/core/DataTable.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace app;

namespace sales {

namespace {

// What a table object holds while a row is being added or edited, so that a
// failed action can give it back after the rollback.
class PendingRow
{
public:
    explicit PendingRow(DataTable *table)
        : m_table(table), m_state(table->state()), m_key(table->currentKey())
    {
        // In any other state nothing has been typed, so no values are kept and restore() stops
        // after the refresh.
        if (m_state != DataTable::State::Insert && m_state != DataTable::State::Edit)
            return;
        // Auto-increment fields are left out, so a restored new row does not carry over a number
        // from the failed attempt.
        for (const FieldDef &field : table->def().fields)
            if (field.type != FieldType::AutoInc)
                m_values.append({field.name, table->value(field.name)});
    }

    void restore() const
    {
        // A post inside the rolled-back transaction left the table showing what is no longer there.
        m_table->cancel();
        m_table->refresh();
        if (m_state == DataTable::State::Insert) {
            if (!m_table->append())
                return;
        } else if (m_state == DataTable::State::Edit) {
            // An edited row is found again by its key, since the refresh reloaded the table. If it
            // cannot be reached, the typed values are dropped rather than written into another
            // row.
            if (!m_table->moveToKey(m_key) || !m_table->edit())
                return;
        } else {
            return;
        }
        for (const auto &[field, value] : m_values)
            m_table->setValue(field, value);
    }

private:
    DataTable *m_table;
    DataTable::State m_state;
    qint64 m_key;
    QList<std::pair<QString, QVariant>> m_values;
};

bool prepared(QSqlQuery &q, const QString &sql, const QVariantList &values, QString *error)
{
    q.setForwardOnly(true);
    return runStatement(q, sql, values, error);
}

QString noMember(const QVariant &gono)
{
    return QString("회원번호 %1인 회원이 없습니다. 다른 자리에서 지웠을 수 있습니다.").arg(gono.toString());
}

} // namespace

bool runDeskAction(DataTable *rows, DataTable *members, const std::function<bool(QString *)> &work,
                   QString *error)
{
    // Must be taken before the work runs: a successful post ends the insert or edit state, and a
    // later failure could no longer tell what to restore.
    const PendingRow pending(rows);
    if (!inTransaction(rows->connectionName(), error, [&] { return work(error); })) {
        pending.restore();
        return false;
    }
    members->refreshCurrent();
    return true;
}

bool execSql(const QString &connectionName, const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    return prepared(q, sql, values, error);
}

bool selectRow(const QString &connectionName, const QString &sql, const QVariantList &values,
               QVariantList *row, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    if (!prepared(q, sql, values, error))
        return false;
    if (!q.next()) {
        *error = "자료를 찾을 수 없습니다. 다른 자리에서 지웠을 수 있습니다.";
        return false;
    }
    // Cleared only after a row was found, so a failed read leaves the caller's list as it was.
    row->clear();
    for (int i = 0; i < q.record().count(); ++i)
        row->append(q.value(i));
    return true;
}

bool selectLockedRow(const QString &connectionName, const QString &sql, const QVariantList &values,
                     QVariantList *row, QString *error)
{
    // The lock clause is appended to the end of the text, so `sql` must end where such a clause
    // may stand.
    const QString locked = sql + SqlDialect::forUpdate(QSqlDatabase::database(connectionName, false));
    return selectRow(connectionName, locked, values, row, error);
}

bool lockMember(const QString &connectionName, const QVariant &gono, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery q(db);
    if (!prepared(q, "SELECT Gono FROM Gomast WHERE Gono = ?" + SqlDialect::forUpdate(db), {gono}, error))
        return false;
    if (q.next())
        return true;
    *error = noMember(gono);
    return false;
}

bool changeMember(const QString &connectionName, const QVariant &gono, const QString &assignments,
                  QVariantList values, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // The member number goes last because its placeholder, in the WHERE, follows those of the
    // assignments.
    values.append(gono);
    if (!prepared(q, "UPDATE Gomast SET " + assignments + " WHERE Gono = ?", values, error))
        return false;
    if (q.numRowsAffected() > 0)
        return true;
    *error = noMember(gono);
    return false;
}

bool hasMember(const QVariant &gono, QString *error)
{
    if (!gono.toString().trimmed().isEmpty())
        return true;
    *error = "회원번호가 없는 자료는 저장하거나 지울 수 없습니다.";
    return false;
}

} // namespace sales
