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

QString insertSetupDefaults(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare("INSERT INTO \"Setup\" (Reader, Port, ReadStart, ReadEnd, CashRate, CreditRate, IncentRate, "
              "BirthChk, "
              "MarryChk, BackupDate, BackupChk, Printer, Port2, PrinterUse, TitleStr, EndStr, BackupPath) "
              "VALUES ('KBWedge', 'NONE', 1, 5, 0, 0, 0, 1, 1, ?, 0, 'NONE', 'NONE', 0, NULL, NULL, ?)");
    q.addBindValue(DateText(Clock::today()));
    q.addBindValue(AppFolders::defaultBackupDir());
    return q.exec() ? QString() : q.lastError().text();
}

QString tableError(const TableDef &table, const QSqlQuery &q)
{
    return QString("테이블을 만들 수 없습니다: %1\r\r%2").arg(table.fileName, q.lastError().text());
}
} // namespace

QString CreateTables(CreatedTables *created)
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
    Transaction tx(SetupConnection);
    if (!tx.isActive())
        return tx.error();

    *created = {};
    for (const TableDef &table : Schema::tables()) {
        QSqlQuery q(db);
        if (!tableExists(db, table.name)) {
            if (!q.exec(Schema::createTableSql(table)))
                return tableError(table, q);
            if (table.name == "Gomast")
                created->gomast = true;
            if (table.name == "Temp")
                created->temp = true;
            if (table.name == "Setup") {
                created->setup = true;
                error = insertSetupDefaults(db);
                if (!error.isEmpty())
                    return error;
            }
        }
        // An index lost from an existing table comes back; its rows stay.
        for (const IndexDef &index : table.indexes)
            if (!q.exec(Schema::createIndexSql(table, index)))
                return tableError(table, q);
    }
    if (!tx.commit())
        return tx.error();
    return {};
}

int storedLayoutVersion()
{
    const IniFile ini(AppFolders::settingsPath());
    bool ok = false;
    const int version = ini.readString("VerInfo", "Ver").trimmed().toInt(&ok);
    return ok ? version : 2;
}

QString UpgradeTables(const CreatedTables &created)
{
    IniFile ini(AppFolders::settingsPath());
    if (!ini.readError().isEmpty())
        return "설정 파일을 읽을 수 없습니다.\r\r" + ini.path() + "\r" + ini.readError();
    const int version = storedLayoutVersion();

    SetupConnectionScope connection;
    const QString error = connection.open();
    if (!error.isEmpty())
        return error;
    QSqlDatabase db = connection.db();

    // Each addition is tried on its own; one that fails (the column is there already) is passed over.
    auto add = [&](const QString &table, const QStringList &fields) {
        const TableDef *def = Schema::find(table);
        for (const QString &field : fields) {
            QSqlQuery q(db);
            q.exec(QString("ALTER TABLE \"%1\" ADD COLUMN %2")
                       .arg(def->name, Schema::columnSql(*def->field(field), false)));
        }
    };
    if (!created.gomast && version == 1)
        add("Gomast", {"StartTime", "EndTime", "imgpath"});
    else if (!created.gomast && version == 2)
        add("Gomast", {"imgpath"});
    if (!created.setup && version <= 2)
        add("Setup", {"BackupPath"});
    if (!created.temp && version <= 3)
        add("Temp", {"SalePayPoint"});

    if (!SqlConnection::setSchemaVersion(db, Schema::Version))
        return "데이터 버전을 기록할 수 없습니다.";
    ini.writeString("VerInfo", "Ver", QString::number(Schema::Version));
    if (!ini.save())
        return "설정 파일에 쓸 수 없습니다.\r\r" + ini.path() + "\r" + ini.lastError();
    return {};
}

} // namespace app
