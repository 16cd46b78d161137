/*
 * Builds the table objects, data sources and free queries once, before the database is open,
 * giving each table and query the same connection name. DataModuleCreate() then opens that
 * connection and the tables, and emits opened() last. DataModuleDestroy() closes tables and
 * queries before the connection but keeps the objects, so DataModuleCreate() can run again.
 */
#include "app/core/TDm.h"

#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"

namespace app {

TDm *Dm = nullptr;

TDm::TDm(QObject *parent) : QObject(parent)
{
    DbGomast = addTable("GoMast.DB", &DsGomast);
    DbSetUp = addTable("Setup.DB", &DsSetUp);
    DbUser = addTable("User.DB", &DsUser);
    DbDamdang = addTable("Damdang.DB", &DsDamdang);
    DbVisit = addTable("Visit.DB", &DsVisit, "IGono_InDate");
    DbProgram = addTable("Program.DB", &DsProgram);
    DbRegistry = addTable("Registry.db", &DsRegistry, "IGono_Gdate");
    DbGubun = addTable("Gubun.DB", &DsGubun);
    DbDaesang = addTable("Daesang.DB", &DsDaesang);
    DbProgramTime = addTable("ProramTime.DB", &DsProgramtime);
    DbWeek = addTable("Week.DB", &DsWeek);
    DbSangMast = addTable("Sangmast.db", &DsSangMast);
    DbInout = addTable("Inout.Db", &DsInout, "IGono_Gdate");
    DbInout2 = addTable("Inout2.DB", &DsInout2);
    DbTicket = addTable("Program2.DB", &DsTicket);
    DbInout3 = addTable("Inout3.DB", &DsInout3, "IGono_Gdate");
    DbRaca = addTable("Raca.Db", &DsRaca);
    DbRacaUsed = addTable("RacaUsed.DB", &DsRacaUsed, "IGono_GDate");
    DbAccount = addTable("Account.DB", &DsAccount);
    DbGaejung = addTable("GAEJUNG.DB", &DsGaejung);
    DbTemp = addTable("Temp.Db", &DsTemp, "IGdate");
    DbUserList = addTable("UserList.DB", &DsUserList);
    DbRaca1 = addTable("Raca1.DB", &DsRaca1);
    DbHolding = addTable("Holding.DB", &DsHolding, "IGono_HoldStart");
    // The details follow DbGomast, so this waits for the addTable() calls above; before them these
    // pointers are null.
    for (DataTable *detail : {DbVisit, DbRegistry, DbInout, DbInout3, DbRacaUsed, DbHolding})
        detail->setMaster(DbGomast);

    QrAnalyze = new FreeQuery(ConnectionName, this);
    QrTotal = new FreeQuery(ConnectionName, this);
    QrSms = new FreeQuery(ConnectionName, this);
    DmQuery = new FreeQuery(ConnectionName, this);
    QrAnalyze->model()->setFormatNumbers(true);
    DsAnalyze = QrAnalyze->model();
    DsTotal = QrTotal->model();
    DsSms = QrSms->model();
}

TDm::~TDm()
{
    DataModuleDestroy();
}

DataTable *TDm::addTable(const QString &name, DataSource **source, const QString &indexName)
{
    // The name must be one Schema::find() knows, as its result is dereferenced at once. This
    // object is the parent and deletes the table; m_tables only lists it.
    auto *table = new DataTable(ConnectionName, *Schema::find(name), this);
    table->setIndexName(indexName);
    *source = new DataSource(table, this);
    m_tables.append(table);
    return table;
}

bool TDm::DataModuleCreate(QString *error)
{
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    m_dataFolder = alias.path;
    if (!SqlConnection::open(ConnectionName, alias, error))
        return false;
    // Set only after a successful open, because DataModuleDestroy() takes a valid Database to mean
    // there is something to close. With false, the lookup does not open the connection itself.
    Database = QSqlDatabase::database(ConnectionName, false);
    if (!OpenAllTables(error))
        return false;
    m_photoFolder = AppFolders::photoFolderFor(m_dataFolder);
    emit opened();
    return true;
}

void TDm::DataModuleDestroy()
{
    if (!Database.isValid())
        return;
    CloseAllTables();
    QrAnalyze->close();
    QrTotal->close();
    QrSms->close();
    DmQuery->close();
    // Qt wants no QSqlDatabase copy alive when a connection is removed, so this member lets go
    // before close() removes the name.
    Database = QSqlDatabase();
    SqlConnection::close(ConnectionName);
}

bool TDm::OpenAllTables(QString *error)
{
    for (DataTable *table : m_tables) {
        if (!table->open()) {
            *error = table->lastError();
            return false;
        }
    }
    return true;
}

void TDm::CloseAllTables()
{
    for (DataTable *table : m_tables)
        table->close();
}

} // namespace app
