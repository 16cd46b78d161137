#pragma once

#include "app/core/DataSource.h"
#include "app/core/DataTable.h"
#include "app/core/FreeQuery.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>

// The data module: the one connection to the data folder's database, one
// table object and data source per table, and the free queries, for the
// whole run.
class TDm : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *ConnectionName = "Database";

    explicit TDm(QObject *parent = nullptr);
    ~TDm() override;

    // Opens the database of the alias's folder and every table; false with
    // the reason when it cannot.
    bool DataModuleCreate(QString *error);
    void DataModuleDestroy();
    bool OpenAllTables(QString *error);
    void CloseAllTables();

    QString dataFolder() const { return m_dataFolder; }
    QString photoFolder() const { return m_photoFolder; }
    QList<DataTable *> tables() const { return m_tables; }

    QSqlDatabase Database;

    DataTable *DbGomast, *DbSetUp, *DbUser, *DbDamdang, *DbVisit, *DbProgram, *DbRegistry, *DbGubun,
        *DbDaesang, *DbProgramTime, *DbWeek, *DbSangMast, *DbInout, *DbInout2, *DbTicket, *DbInout3, *DbRaca,
        *DbRacaUsed, *DbAccount, *DbGaejung, *DbTemp, *DbUserList, *DbRaca1;
    DataSource *DsGomast, *DsSetUp, *DsUser, *DsDamdang, *DsVisit, *DsProgram, *DsRegistry, *DsGubun,
        *DsDaesang, *DsProgramtime, *DsWeek, *DsSangMast, *DsInout, *DsInout2, *DsTicket, *DsInout3, *DsRaca,
        *DsRacaUsed, *DsAccount, *DsGaejung, *DsTemp, *DsUserList, *DsRaca1;

    FreeQuery *QrAnalyze, *QrTotal, *QrSms, *DmQuery;
    QueryModel *DsAnalyze, *DsTotal, *DsSms;

private:
    DataTable *addTable(const QString &name, DataSource **source, const QString &indexName = {});

    QList<DataTable *> m_tables;
    QString m_dataFolder;
    QString m_photoFolder;
};

// The one data module of the run.
extern TDm *Dm;
