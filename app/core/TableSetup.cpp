#include "app/core/TableSetup.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/IniFile.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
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
    QString open()
    {
        QString error;
        if (!SqlConnection::open(SetupConnection, GetAliasPath("Quorvel2"), &error))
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

bool tableExists(const QSqlDatabase &db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    q.addBindValue(name);
    return q.exec() && q.next();
}

bool insertSetupDefaults(const QSqlDatabase &db, QString *error)
{
    QSqlQuery q(db);
    q.prepare("INSERT INTO \"Setup\" (Reader, Port, ReadStart, ReadEnd, CashRate, CreditRate, IncentRate, "
              "BirthChk, "
              "MarryChk, BackupDate, BackupChk, Printer, Port2, PrinterUse, TitleStr, EndStr, BackupPath) "
              "VALUES ('KBWedge', 'NONE', 1, 5, 0, 0, 0, 1, 1, ?, 0, 'NONE', 'NONE', 0, NULL, NULL, ?)");
    q.addBindValue(DateText(Clock::today()));
    q.addBindValue(AppFolders::defaultBackupDir());
    if (q.exec())
        return true;
    *error = q.lastError().text();
    return false;
}

bool tableFailed(const TableDef &table, const QSqlQuery &q, QString *error)
{
    *error = QString("테이블을 만들 수 없습니다: %1\r\r%2").arg(table.fileName, q.lastError().text());
    return false;
}

// The described fields the stored table lacks. table_xinfo lists hidden and
// generated columns too, so a column present in any form is never added again.
bool missingFields(const QSqlDatabase &db, const TableDef &table, QList<const FieldDef *> *missing,
                   QString *error)
{
    QSqlQuery q(db);
    if (!q.exec(QString("PRAGMA main.table_xinfo(\"%1\")").arg(table.name))) {
        *error =
            QString("테이블 구조를 읽을 수 없습니다: %1\r\r%2").arg(table.fileName, q.lastError().text());
        return false;
    }
    QStringList present;
    while (q.next())
        present << q.value("name").toString();
    for (const FieldDef &field : table.fields)
        if (!present.contains(field.name, Qt::CaseInsensitive))
            missing->append(&field);
    return true;
}
} // namespace

QString CreateTables()
{
    QString error;
    if (!EnsureAlias("Quorvel2", &error))
        return "데이터 경로 설정을 저장할 수 없습니다.\r\r" + error;
    const QString dataDir = GetAliasPath("Quorvel2");
    if (!QDir().mkpath(dataDir))
        return "데이터 폴더를 만들 수 없습니다.\r\r" + dataDir;

    SetupConnectionScope connection;
    error = connection.open();
    if (!error.isEmpty())
        return error;
    QSqlDatabase db = connection.db();
    const bool made = inTransaction(SetupConnection, &error, [&] {
        for (const TableDef &table : Schema::tables()) {
            QSqlQuery q(db);
            if (!tableExists(db, table.name)) {
                if (!q.exec(Schema::createTableSql(table)))
                    return tableFailed(table, q, &error);
                if (table.name == "Setup" && !insertSetupDefaults(db, &error))
                    return false;
            }
            // An index lost from an existing table comes back; its rows stay.
            for (const IndexDef &index : table.indexes)
                if (!q.exec(Schema::createIndexSql(table, index)))
                    return tableFailed(table, q, &error);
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
    QString error = connection.open();
    if (!error.isEmpty())
        return error;
    QSqlDatabase db = connection.db();
    // One transaction for the whole pass: an addition that fails leaves the file as it was.
    const bool upgraded = inTransaction(SetupConnection, &error, [&] {
        for (const TableDef &table : Schema::tables()) {
            QList<const FieldDef *> missing;
            if (!missingFields(db, table, &missing, &error))
                return false;
            for (const FieldDef *field : missing) {
                QSqlQuery q(db);
                if (!q.exec(Schema::addColumnSql(table, *field))) {
                    error = QString("테이블에 %1 항목을 추가할 수 없습니다: %2\r\r%3")
                                .arg(field->name, table.fileName, q.lastError().text());
                    return false;
                }
            }
        }
        if (SqlConnection::setSchemaVersion(db, Schema::Version))
            return true;
        error = "데이터 버전을 기록할 수 없습니다.";
        return false;
    });
    if (!upgraded)
        return error;
    ini.writeString("VerInfo", "Ver", QString::number(Schema::Version));
    if (!ini.save())
        return "설정 파일에 쓸 수 없습니다.\r\r" + ini.path() + "\r" + ini.lastError();
    return {};
}

} // namespace app
