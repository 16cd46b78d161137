#pragma once

#include "app/core/DataSource.h"
#include "app/core/DataTable.h"
#include "app/core/FreeQuery.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>

namespace app {

// The data module: the one connection to the desk's database, one
// table object and data source per table, and the free queries, for the
// whole run.
class TDm : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "Database";

    explicit TDm(QObject *parent = nullptr);
    ~TDm() override;

    // Opens the alias's database and every table; false with
    // the reason when it cannot.
    bool DataModuleCreate(QString *error);
    void DataModuleDestroy();
    // After a reconnect or a restore: the screens read what is now there.
    Q_SIGNAL void opened();
    bool OpenAllTables(QString *error);
    void CloseAllTables();

    QString dataFolder() const { return m_dataFolder; }
    QString photoFolder() const { return m_photoFolder; }
    // Returns a copy of the list, but the pointers in it are the module's own, so a change made
    // through one is seen by everyone.
    QList<DataTable *> tables() const { return m_tables; }

    // QSqlDatabase is a handle that shares its connection with its copies. This member has to let
    // go of the connection before QSqlDatabase::removeDatabase is called, or Qt warns that it is
    // still in use.
    QSqlDatabase Database;

    DataTable *DbGomast = nullptr;
    DataTable *DbSetUp = nullptr;
    DataTable *DbUser = nullptr;
    DataTable *DbDamdang = nullptr;
    DataTable *DbVisit = nullptr;
    DataTable *DbProgram = nullptr;
    DataTable *DbRegistry = nullptr;
    DataTable *DbGubun = nullptr;
    DataTable *DbDaesang = nullptr;
    DataTable *DbProgramTime = nullptr;
    DataTable *DbWeek = nullptr;
    DataTable *DbSangMast = nullptr;
    DataTable *DbInout = nullptr;
    DataTable *DbInout2 = nullptr;
    DataTable *DbTicket = nullptr;
    DataTable *DbInout3 = nullptr;
    DataTable *DbRaca = nullptr;
    DataTable *DbRacaUsed = nullptr;
    DataTable *DbAccount = nullptr;
    DataTable *DbGaejung = nullptr;
    DataTable *DbTemp = nullptr;
    DataTable *DbUserList = nullptr;
    DataTable *DbRaca1 = nullptr;
    DataTable *DbHolding = nullptr;
    DataSource *DsGomast = nullptr;
    DataSource *DsSetUp = nullptr;
    DataSource *DsUser = nullptr;
    DataSource *DsDamdang = nullptr;
    DataSource *DsVisit = nullptr;
    DataSource *DsProgram = nullptr;
    DataSource *DsRegistry = nullptr;
    DataSource *DsGubun = nullptr;
    DataSource *DsDaesang = nullptr;
    // Spelled with a small t, unlike DbProgramTime, so a case-sensitive search for the table's
    // spelling misses it.
    DataSource *DsProgramtime = nullptr;
    DataSource *DsWeek = nullptr;
    DataSource *DsSangMast = nullptr;
    DataSource *DsInout = nullptr;
    DataSource *DsInout2 = nullptr;
    DataSource *DsTicket = nullptr;
    DataSource *DsInout3 = nullptr;
    DataSource *DsRaca = nullptr;
    DataSource *DsRacaUsed = nullptr;
    DataSource *DsAccount = nullptr;
    DataSource *DsGaejung = nullptr;
    DataSource *DsTemp = nullptr;
    DataSource *DsUserList = nullptr;
    DataSource *DsRaca1 = nullptr;
    DataSource *DsHolding = nullptr;

    FreeQuery *QrAnalyze = nullptr;
    FreeQuery *QrTotal = nullptr;
    FreeQuery *QrSms = nullptr;
    FreeQuery *DmQuery = nullptr;
    // Declared as QueryModel, unlike the Ds fields above, which are DataSource. DmQuery has no
    // such partner here.
    QueryModel *DsAnalyze = nullptr;
    QueryModel *DsTotal = nullptr;
    QueryModel *DsSms = nullptr;

private:
    // Takes the address of a source pointer, so that one call can return the table and also fill
    // in the matching Ds field.
    DataTable *addTable(const QString &name, DataSource **source, const QString &indexName = {});

    QList<DataTable *> m_tables;
    QString m_dataFolder;
    QString m_photoFolder;
};

// The one data module of the run.
extern TDm *Dm;

} // namespace app
