#include "app/core/TableSetup.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/DateTexts.h"
#include "app/core/IniFile.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/Transaction.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace app {

namespace {
const QString SetupConnection = QStringLiteral("kinetrum-setup");

// The passes use their own connection, closed when they end.
class SetupConnectionScope
{
public:
    // Returns an empty text on success; only then does the destructor have a connection to close.
    QString open(const DatabaseAlias &alias)
    {
        QString error;
        if (!SqlConnection::open(SetupConnection, alias, &error))
            return error;
        m_open = true;
        return {};
    }
    ~SetupConnectionScope()
    {
        if (m_open)
            SqlConnection::close(SetupConnection);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(SetupConnection, false); }

private:
    bool m_open = false;
};

// Called only right after the Setup table is created, so stored settings are not touched. The two
// placeholders are, in order, BackupDate and BackupPath.
bool insertSetupDefaults(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.prepare(
        "INSERT INTO Setup (Reader, Port, ReadStart, ReadEnd, CashRate, CreditRate, IncentRate, BirthChk, "
        "MarryChk, BackupDate, BackupChk, Printer, Port2, PrinterUse, TitleStr, EndStr, BackupPath) "
        "VALUES ('KBWedge', 'NONE', 1, 5, 0, 0, 0, 1, 1, ?, 0, 'NONE', 'NONE', 0, NULL, NULL, ?)");
    q.addBindValue(DateText(Clock::today()));
    q.addBindValue(AppFolders::defaultBackupDir());
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

bool tableFailed(const TableDef &table, const QSqlError &sqlError, QString *error)
{
    *error = QString("테이블을 만들 수 없습니다: %1\r\r%2").arg(table.fileName, sqlError.text());
    return false;
}

// Hands back the database's error rather than a text, so that each caller can word its own
// message; on success *error is not changed.
bool run(QSqlQuery &q, const QString &sql, QSqlError *error)
{
    if (q.exec(sql))
        return true;
    *error = q.lastError();
    return false;
}

// A table of an older layout without its key column gets one: the key cannot
// be added to a table in place, so the rows move to a new table of the
// current layout, keeping every stored column.
bool rebuildWithKey(const QSqlDatabase &db, const TableDef &table, const QStringList &present, QString *error)
{
    // Only described fields that the old table has can be copied. The key is not among them, so
    // the new table's own definition must supply its values.
    QStringList kept;
    for (const FieldDef &field : table.fields)
        if (present.contains(field.name, Qt::CaseInsensitive))
            kept << Schema::sqlName(field.name);
    const QString name = Schema::sqlName(table.name);
    const QString old = Schema::sqlName(table.name + "_old_layout");
    QSqlQuery q(db);
    QSqlError sqlError;
    // The order matters: the rename frees the name for the new table, and the old one is dropped
    // only once its rows are copied. Its indexes go with it, and UpgradeTables makes the described
    // ones again when it reaches ensureIndex.
    if (run(q, QString("ALTER TABLE %1 RENAME TO %2").arg(name, old), &sqlError) &&
        run(q, Schema::createTableSql(table, SqlDialect::backendOf(db)), &sqlError) &&
        run(q, QString("INSERT INTO %1 (%3) SELECT %3 FROM %2").arg(name, old, kept.join(", ")), &sqlError) &&
        run(q, "DROP TABLE " + old, &sqlError))
        return true;
    *error = QString("테이블에 %1 항목을 추가할 수 없습니다: %2\r\r%3")
                 .arg(table.keyField(), table.fileName, sqlError.text());
    return false;
}

// Adds the described fields the stored table lacks.
bool addMissingFields(const QSqlDatabase &db, const TableDef &table, QString *error)
{
    QStringList present;
    QSqlError sqlError;
    if (!SqlDialect::columnNames(db, table.name, &present, &sqlError)) {
        *error = QString("테이블 구조를 읽을 수 없습니다: %1\r\r%2").arg(table.fileName, sqlError.text());
        return false;
    }
    const QString key = table.keyField();
    // Checked first because the rebuild creates the table from the full description, which brings
    // the other missing fields as well.
    if (!key.isEmpty() && !present.contains(key, Qt::CaseInsensitive))
        return rebuildWithKey(db, table, present, error);
    for (const FieldDef &field : table.fields) {
        QSqlQuery q(db);
        if (!present.contains(field.name, Qt::CaseInsensitive) &&
            !run(q, Schema::addColumnSql(table, field, SqlDialect::backendOf(db)), &sqlError)) {
            *error = QString("테이블에 %1 항목을 추가할 수 없습니다: %2\r\r%3")
                         .arg(field.name, table.fileName, sqlError.text());
            return false;
        }
    }
    return true;
}

// Makes a described index that is missing, and makes unique one that an
// older layout kept as a plain index. Rows that repeat a value keep the plain
// index: the data wins over the guard, and the desk works as before.
bool ensureIndex(const QSqlDatabase &db, const TableDef &table, const IndexDef &index, QString *error)
{
    bool exists = false;
    bool unique = false;
    QSqlError sqlError;
    QSqlQuery q(db);
    if (!SqlDialect::indexState(db, table.sqlIndexName(index), &exists, &unique, &sqlError))
        return tableFailed(table, sqlError, error);
    if (exists && unique == index.unique)
        return true;
    // A missing index is simply created; if that fails there is no earlier index to fall back on,
    // and the upgrade stops.
    if (!exists)
        return run(q, Schema::createIndexSql(table, index, SqlDialect::backendOf(db)), &sqlError) ||
               tableFailed(table, sqlError, error);
    // Here the index exists but its uniqueness differs from the description. Its name must be free
    // before it can be made anew, so it is dropped inside a savepoint that can bring it back.
    if (!run(q, "SAVEPOINT make_unique", &sqlError) ||
        !run(q, "DROP INDEX " + Schema::sqlName(table.sqlIndexName(index)), &sqlError))
        return tableFailed(table, sqlError, error);
    if (run(q, Schema::createIndexSql(table, index, SqlDialect::backendOf(db)), &sqlError))
        return run(q, "RELEASE SAVEPOINT make_unique", &sqlError) || tableFailed(table, sqlError, error);
    // A refusal is logged and undone, which restores the dropped index, and the result is still
    // true so that the upgrade goes on.
    qWarning("%s: %s", qPrintable(table.sqlIndexName(index)), qPrintable(sqlError.text()));
    return (run(q, "ROLLBACK TO SAVEPOINT make_unique", &sqlError) &&
            run(q, "RELEASE SAVEPOINT make_unique", &sqlError)) ||
           tableFailed(table, sqlError, error);
}
} // namespace

QString CreateTables()
{
    QString error;
    if (!EnsureAlias("Quorvel2", &error))
        return "데이터 경로 설정을 저장할 수 없습니다.\r\r" + error;
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    // A server's database is made by its administrator; only a SQLite file's folder is ours to make.
    if (alias.backend == Backend::Sqlite && !QDir().mkpath(alias.path))
        return "데이터 폴더를 만들 수 없습니다.\r\r" + alias.path;

    SetupConnectionScope connection;
    error = connection.open(alias);
    if (!error.isEmpty())
        return error;
    // Declared after the connection scope, so this handle is destroyed before the scope closes the
    // connection.
    QSqlDatabase db = connection.db();
    const bool made = inTransaction(SetupConnection, &error, [&] {
        QSqlQuery q(db);
        QSqlError sqlError;
        for (const QString &sql : SqlDialect::prepareDatabaseSql(alias.backend))
            if (!run(q, sql, &sqlError)) {
                error = "데이터베이스를 준비할 수 없습니다.\r\r" + sqlError.text();
                return false;
            }
        for (const TableDef &table : Schema::tables()) {
            if (!SqlDialect::tableExists(db, table.name, &sqlError)) {
                // tableExists returns false both for an absent table and for a failed query; a
                // valid sqlError tells them apart.
                if (sqlError.isValid())
                    return tableFailed(table, sqlError, &error);
                if (!run(q, Schema::createTableSql(table, alias.backend), &sqlError))
                    return tableFailed(table, sqlError, &error);
                if (table.name == "Setup" && !insertSetupDefaults(db, &error))
                    return false;
                // Indexes are made here only for a new table; those an existing table lacks are
                // left to UpgradeTables.
                for (const IndexDef &index : table.indexes)
                    if (!run(q, Schema::createIndexSql(table, index, SqlDialect::backendOf(db)), &sqlError))
                        return tableFailed(table, sqlError, &error);
            }
        }
        return true;
    });
    return made ? QString() : error;
}

QString UpgradeTables()
{
    IniFile ini(AppFolders::settingsPath());
    if (!ini.readError().isEmpty())
        return "설정 파일을 읽을 수 없습니다.\r\r" + ini.path() + "\r" + ini.readError();

    SetupConnectionScope connection;
    QString error = connection.open(readDatabaseAlias("Quorvel2"));
    if (!error.isEmpty())
        return error;
    QSqlDatabase db = connection.db();
    // One transaction for the whole pass: an addition that fails leaves the data as it was.
    const bool upgraded = inTransaction(SetupConnection, &error, [&] {
        for (const TableDef &table : Schema::tables())
            if (!addMissingFields(db, table, &error))
                return false;
        // After the columns: an index lost from an existing table comes back; its rows stay.
        for (const TableDef &table : Schema::tables())
            for (const IndexDef &index : table.indexes)
                if (!ensureIndex(db, table, index, &error))
                    return false;
        // Written only when it changes: a start, or a refused tool, leaves the file as it was.
        if (SqlDialect::schemaVersion(db) == Schema::Version ||
            SqlDialect::setSchemaVersion(db, Schema::Version))
            return true;
        error = "데이터 버전을 기록할 수 없습니다.";
        return false;
    });
    if (!upgraded)
        return error;
    if (ini.readString("VerInfo", "Ver") == QString::number(Schema::Version))
        return {};
    ini.writeString("VerInfo", "Ver", QString::number(Schema::Version));
    if (!ini.save())
        return "설정 파일에 쓸 수 없습니다.\r\r" + ini.path() + "\r" + ini.lastError();
    return {};
}

} // namespace app
