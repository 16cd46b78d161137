/*
 * Tidies the data module's tables one at a time and compacts the database at the end. rebuildData
 * checks integrity first and touches nothing if that fails; then it closes each table object, runs
 * the engine's tidy statement and opens the object again. SqlDialect supplies the SQL, and an
 * empty answer for the integrity or compact step means there is nothing to do.
 */
#include "app/core/DataRebuild.h"

#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/TDm.h"

#include <QSqlError>
#include <QSqlQuery>

namespace app {

namespace {
// Not prepared: a server cannot prepare VACUUM.
bool execute(const QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    *error = statementError(q.lastError());
    return false;
}

bool checkIntegrity(const QSqlDatabase &db, QString *error)
{
    const QString sql = SqlDialect::integrityCheckSql(db);
    if (sql.isEmpty())
        return true;
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        *error = statementError(q.lastError());
        return false;
    }
    QStringList faults;
    while (q.next()) {
        const QString line = q.value(0).toString();
        // A sound file answers with the single line ok. Only the first five other lines are kept,
        // so the message stays short however many faults there are.
        if (line != "ok" && faults.size() < 5)
            faults << line;
    }
    if (faults.isEmpty())
        return true;
    *error = "자료 파일이 손상되어 정리하지 않았습니다.\r\n" + faults.join("\r\n");
    return false;
}

bool compact(TDm &dm, QString *error)
{
    const QStringList statements = SqlDialect::compactSql(dm.Database);
    if (statements.isEmpty())
        return true;
    // VACUUM refuses to run while any statement of the connection is open.
    dm.CloseAllTables();
    for (FreeQuery *query : {dm.QrAnalyze, dm.QrTotal, dm.QrSms, dm.DmQuery})
        query->close();
    bool done = true;
    for (const QString &sql : statements) {
        done = execute(dm.Database, sql, error);
        if (!done)
            break;
    }
    QString openError;
    // Opening is tried even after a failed statement, but its error is reported only when the
    // statements succeeded, so the first failure is the one shown.
    if (!dm.OpenAllTables(&openError) && done) {
        *error = openError;
        return false;
    }
    return done;
}
} // namespace

QList<DataTable *> rebuildTables(const TDm &dm)
{
    return {dm.DbGomast,   dm.DbSetUp,   dm.DbUser,    dm.DbDamdang,     dm.DbVisit, dm.DbProgram,
            dm.DbRegistry, dm.DbGubun,   dm.DbDaesang, dm.DbProgramTime, dm.DbWeek,  dm.DbSangMast,
            dm.DbInout,    dm.DbInout2,  dm.DbInout3,  dm.DbTicket,      dm.DbRaca,  dm.DbRacaUsed,
            dm.DbAccount,  dm.DbGaejung, dm.DbTemp,    dm.DbUserList};
}

bool rebuildData(TDm &dm, const std::function<void(int done)> &progress, QString *error)
{
    if (!checkIntegrity(dm.Database, error))
        return false;
    const QList<DataTable *> tables = rebuildTables(dm);
    for (int step = 0; step < tables.size(); ++step) {
        DataTable *table = tables[step];
        table->close();
        bool done = execute(dm.Database, SqlDialect::tidyTableSql(dm.Database, table->def().name), error);
        // The table object comes back even when its step failed, so the screens keep their rows.
        if (!table->open() && done) {
            *error = table->lastError();
            done = false;
        }
        // With the 22 tables listed above this happens at step 21, so progress(22) is sent only
        // once compacting has succeeded too.
        if (done && step == tables.size() - 1)
            done = compact(dm, error);
        if (!done)
            return false;
        progress(step + 1);
    }
    return true;
}

} // namespace app
