/*
 * Tests the rebuild of the data files, both through the screen's button and by calling rebuildData
 * directly. Helpers fill the tables with raw SQL on the data module's own connection, so they work
 * only while the module is open. A test takes row counts, index definitions or file sizes, runs
 * the rebuild, and compares them with what it finds afterwards. The two back ends rebuild
 * differently, so some tests skip themselves on one of them or expect another stopping step.
 */
#include "app/core/DataCleanup.h"
#include "app/core/DataRebuild.h"
#include "app/core/DataTable.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/Transaction.h"
#include "app/ui/TFrmDataRebuild.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using namespace app;

namespace {

const QString Connection = TDm::ConnectionName;

// Binds the values by position and hands back the executed query. A failure is only logged, so a
// caller sees it as a query whose next() returns false.
QSqlQuery exec(const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        qWarning() << sql << q.lastError().text();
    return q;
}

// Visits of a year for a few members, written in one transaction.
void addVisits(int count)
{
    // Opened on the same connection as the query below, so the inserts belong to it. Leaving early
    // through a failed check drops them all.
    Transaction transaction(Connection);
    QSqlQuery q(QSqlDatabase::database(Connection));
    q.prepare("INSERT INTO Visit (Gono, Name, Incount, InDate, InTime) VALUES (?, ?, 1, ?, '10:00')");
    for (int i = 0; i < count; ++i) {
        // Cycles through fifty numbers padded to five digits: i = 57 gives 00007. These are the
        // numbers seed() gives its members.
        q.addBindValue(QString("%1").arg(i % 50, 5, 10, QChar('0')));
        q.addBindValue(QString("회원 %1 방문 기록").arg(i));
        // 2024 is a leap year, so i = 365 falls on 2024-12-31 and i = 366 starts again at
        // 2024-01-01.
        q.addBindValue(QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate));
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    QVERIFY(transaction.commit());
}

void seed()
{
    for (int i = 0; i < 50; ++i)
        exec("INSERT INTO Gomast (Gono, Name, OutPay) VALUES (?, ?, 1000)",
             {QString("%1").arg(i, 5, 10, QChar('0')), QString("회원%1").arg(i)});
    exec("INSERT INTO Registry (Gono, GDate, Outpay) VALUES ('00001', '2024-02-01', 100)");
    exec("INSERT INTO Inout (Gono, GDate, OutPay) VALUES ('00001', '2024-02-01', 3000)");
    exec("INSERT INTO Account (GDate, Inpay) VALUES ('2024-02-01', 5000)");
    // The days before March are days 0 to 59 of the year, so the delete below takes i = 0 to 59
    // and 366 to 425: 120 of the 600 rows.
    addVisits(600);
    // Deleted rows leave space behind.
    exec("DELETE FROM Visit WHERE InDate < '2024-03-01'");
    // Removes 00040 to 00049 and leaves the forty members that keepsEveryRowAndIndex() expects.
    // Comparing as text works because the numbers are zero-padded.
    exec("DELETE FROM Gomast WHERE Gono >= '00040'");
    // The statements above went past the table objects, which keep what they have read until they
    // are refreshed.
    for (DataTable *table : Dm->tables())
        table->refresh();
}

// A count that fails puts the engine's error text in place of the number, so a table lost in the
// rebuild shows up as a difference.
QStringList rowCounts()
{
    QStringList counts;
    for (const TableDef &table : Schema::tables()) {
        QSqlQuery q = exec("SELECT count(*) FROM " + Schema::sqlName(table.name));
        counts << table.name + ' ' + (q.next() ? q.value(0).toString() : q.lastError().text());
    }
    return counts;
}

// Keeps the definition beside the name, so an index that comes back over other columns is noticed
// too. The fixed order makes two lists comparable.
QStringList indexes()
{
    QSqlQuery q = exec(TestAppDir::onServer()
                           ? "SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                             "ORDER BY indexname"
                           : "SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name");
    QStringList list;
    while (q.next())
        list << q.value(0).toString() + ": " + q.value(1).toString();
    return list;
}

QList<int> allSteps()
{
    QList<int> steps;
    for (int step = 1; step <= 22; ++step)
        steps << step;
    return steps;
}

// Asked after completed and after aborted rebuilds: the desk must be able to go on working either
// way.
bool allTablesOpen()
{
    for (const DataTable *table : Dm->tables())
        if (!table->isOpen())
            return false;
    return true;
}

} // namespace

class TestDataRebuild : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Qt Test calls this before each test function, and does not run that function when the
        // check below fails.
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup() { m_dir.reset(); }

    void keepsEveryRowAndIndex()
    {
        seed();
        const QStringList counts = rowCounts();
        const QStringList indexList = indexes();
        // Guards the comparison further down, since two empty lists would also be equal.
        QVERIFY(indexList.size() > 22);
        ScriptedMessages messages;
        TFrmDataRebuild screen;
        QCOMPARE(screen.windowTitle(), "자료정리");
        QCOMPARE(screen.ProgressBar->maximum(), 22);
        screen.btnRebuild->click();
        QCOMPARE(screen.ProgressBar->value(), 22);
        QCOMPARE(messages.shown, QStringList{"완료되었습니다."});
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Information});
        QCOMPARE(rowCounts(), counts);
        QCOMPARE(indexes(), indexList);
        QVERIFY(allTablesOpen());
        QCOMPARE(Dm->DbGomast->recordCount(), 40);

        // Once more from the core: every step reported in order.
        QList<int> steps;
        QString error;
        QVERIFY2(rebuildData(
                     *Dm, [&](int step) { steps << step; }, &error),
                 qPrintable(error));
        QCOMPARE(steps, allSteps());
        QCOMPARE(rowCounts(), counts);
    }

    void reclaimsTheSpaceOfDeletedRows()
    {
        if (TestAppDir::onServer())
            QSKIP("the server's file layout is its own; vacuumsEveryTableOnTheServer covers its form");
        addVisits(20000);
        const QString file = SqlConnection::databaseFile(m_dir->dataDir());
        // Moves the write-ahead log into the main file and empties it. Without this the measured
        // size would leave out pages still waiting in the log.
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        const qint64 full = QFileInfo(file).size();
        QString error;
        QVERIFY2(runRangeCleanup(Connection, RangeCleanup::Visits, "2024-01-01", "2024-12-31", &error),
                 qPrintable(error));
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
        // Deleting rows only marks their pages as free inside the file, so the size stays the same
        // until the rebuild.
        QCOMPARE(QFileInfo(file).size(), full);

        QVERIFY2(rebuildData(
                     *Dm, [](int) {}, &error),
                 qPrintable(error));
        const qint64 tidied = QFileInfo(file).size();
        QVERIFY2(tidied < full / 4, qPrintable(QString("%1 -> %2 bytes").arg(full).arg(tidied)));
        // QFileInfo gives 0 for a missing file too, so a removed log passes as well as an emptied
        // one.
        QCOMPARE(QFileInfo(file + "-wal").size(), 0);
        QVERIFY(allTablesOpen());
    }

    void vacuumsEveryTableOnTheServer()
    {
        if (!TestAppDir::onServer())
            QSKIP("SQLite has no per-table vacuum; reclaimsTheSpaceOfDeletedRows covers its form");
        QString error;
        QVERIFY2(rebuildData(
                     *Dm, [](int) {}, &error),
                 qPrintable(error));
        QStringList tidied;
        for (const DataTable *table : rebuildTables(*Dm))
            tidied << table->def().name.toLower();
        tidied.sort();
        // last_vacuum records manual vacuums only. The server's automatic ones go to a column of
        // their own and cannot satisfy this check.
        QSqlQuery q = exec("SELECT relname FROM pg_stat_user_tables WHERE schemaname = current_schema() "
                           "AND last_vacuum IS NOT NULL AND last_analyze IS NOT NULL ORDER BY relname");
        QStringList vacuumed;
        while (q.next())
            vacuumed << q.value(0).toString();
        QCOMPARE(vacuumed, tidied);
    }

    // Another desk holding what a step needs: the steps before it are done, the
    // operator reads the engine's text, and no completion is announced.
    void stopsAtATableItCannotTidy()
    {
        ReaderConnection other(m_dir->dataDir());
        // SQLite locks the whole file, so the first step meets it; the server locks one table.
        const int stopsAt = TestAppDir::onServer() ? 13 : 1;
        if (TestAppDir::onServer()) {
            other.exec("BEGIN");
            other.exec("LOCK TABLE Inout IN EXCLUSIVE MODE");
        } else {
            // Takes the write lock at once, without having to write anything.
            other.exec("BEGIN IMMEDIATE");
        }
        ScriptedMessages messages;
        TFrmDataRebuild screen;
        screen.btnRebuild->click();
        other.exec("ROLLBACK");
        // The bar stays at the last finished step: 0 on SQLite, and 12 on the server, where step
        // 13 is the one that meets the lock on Inout.
        QCOMPARE(screen.ProgressBar->value(), stopsAt - 1);
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Error});
        QVERIFY2(messages.shown.first().contains("다른 자리에서 자료를 저장하고 있습니다."),
                 qPrintable(messages.shown.first()));
        QVERIFY(allTablesOpen());
    }

    void leavesADamagedFileAlone()
    {
        if (TestAppDir::onServer())
            QSKIP(
                "the server checks its own pages as it reads them; SQLite's whole-file check is tested here");
        addVisits(100);
        // The stored definition of one index no longer matches its entries.
        const TableDef &visit = *Schema::find("Visit");
        const QString index = visit.sqlIndexName(*visit.index("IInDate")).toLower();
        // A connection that stays open could go on using the definition it has already parsed.
        m_dir->closeDm();
        {
            // Lives in its own block so that it is closed before the module opens the file again.
            ReaderConnection raw(m_dir->dataDir());
            raw.exec("PRAGMA writable_schema = ON");
            raw.exec("UPDATE sqlite_master SET sql = replace(sql, '\"gono\"', '\"name\"') WHERE name = '" +
                     index + "'");
        }
        QVERIFY(m_dir->openDm());
        const QStringList counts = rowCounts();
        ScriptedMessages messages;
        TFrmDataRebuild screen;
        screen.btnRebuild->click();
        // The file is checked ahead of step 1, so no table has been touched when the error
        // appears.
        QCOMPARE(screen.ProgressBar->value(), 0);
        QCOMPARE(messages.kinds, QList{MessageBackend::Kind::Error});
        QVERIFY2(messages.shown.first().startsWith("자료 파일이 손상되어 정리하지 않았습니다.\r\n"),
                 qPrintable(messages.shown.first()));
        QVERIFY2(messages.shown.first().contains(index), qPrintable(messages.shown.first()));
        QCOMPARE(rowCounts(), counts);
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_MAIN(TestDataRebuild)
#include "test_data_rebuild.moc"
