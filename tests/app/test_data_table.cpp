/*
 * Tests the table objects, their grid models, the queries and the transactions of the data module
 * against a real database. Changes go in through DataTable's append or edit, setValue and post,
 * and a ReaderConnection beside the module shows what has really been committed or plays another
 * desk that writes, locks or breaks tables. Every test makes its own TestAppDir ahead of the
 * readers, spies and grids that depend on it, so these are destroyed first. The later tests cover
 * read failures, which must reach the operator once and not once per row.
 */
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqlStatement.h"
#include "app/core/StorageErrors.h"
#include "app/core/TDm.h"
#include "app/core/Transaction.h"
#include "app/ui/DataGrid.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <latch>
#include <thread>

using namespace app;

namespace {
// Leaves the new member as the current row, which is what lets addVisit() attach visits to it. A
// failed QVERIFY returns from this helper alone; the calling test is marked failed but runs on.
void addMember(DataTable *members, const QString &gono, const QString &name)
{
    QVERIFY(members->append());
    QVERIFY(members->setValue("Gono", gono));
    QVERIFY(members->setValue("Name", name));
    QVERIFY2(members->post(), qPrintable(members->lastError()));
}

// Sets no member number: the visit table fills Gono from the current member, so a saved member
// must be current when this is called.
void addVisit(DataTable *visits, const QString &date)
{
    QVERIFY(visits->append());
    QVERIFY(visits->setValue("InDate", date));
    QVERIFY(visits->setValue("Incount", 1));
    QVERIFY2(visits->post(), qPrintable(visits->lastError()));
}

// What the table objects report, while it lives.
struct ReportedErrors
{
    // The handler keeps a pointer to this object, so the destructor has to take it away again.
    // Both lists grow together: errors[i] belongs to actions[i].
    ReportedErrors()
    {
        StorageErrors::setHandler([this](const QString &action, const QString &error) {
            actions << action;
            errors << error;
        });
    }
    ~ReportedErrors() { StorageErrors::setHandler({}); }
    QStringList actions;
    QStringList errors;
};

// Adding 10000 and cutting off the first digit pads to four places: 7 becomes 10007 and then 0007,
// while 100 becomes 0100. The recursion stops once i reaches 100.
const QString HundredTrainers =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) "
    "INSERT INTO DamDang (DamdangNo, DamdangName) SELECT substr(CAST(10000 + i AS TEXT), 2), '담당' || i "
    "FROM n";

// What the engine says of a table or a column that is not there.
QString missingText(const QString &what)
{
    // The server words a missing table and a missing column alike, so the argument matters for
    // SQLite only.
    return TestAppDir::onServer() ? "does not exist" : "no such " + what;
}

// Walks the table's own cursor and leaves it at the end, so a test that needs a certain row
// afterwards has to move there again.
QStringList column(DataTable *table, const QString &field)
{
    QStringList values;
    for (table->first(); !table->eof(); table->next())
        values << table->text(field);
    return values;
}
} // namespace

class TestDataTable : public QObject
{
    Q_OBJECT
private slots:
    // The second connection sees committed data only, so each check proves that post() or remove()
    // has finished its write before returning.
    void postIsOnDiskForAnotherReaderAtOnce()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QVERIFY(dm);
        ReaderConnection other(dir.dataDir());
        addMember(dm->DbGomast, "00001", "홍길동");
        QCOMPARE(other.scalar("SELECT Name FROM Gomast WHERE Gono = '00001'").toString(), "홍길동");
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("Name", "홍길순"));
        QVERIFY(dm->DbGomast->post());
        QCOMPARE(other.scalar("SELECT Name FROM Gomast").toString(), "홍길순");
        QVERIFY(dm->DbGomast->remove());
        QCOMPARE(other.count("Gomast"), 0);
    }

    // While a row is being edited, text() reads the edit buffer. Cancelling throws the buffer away
    // and shows the stored value again, and a cancelled append leaves no row behind.
    void editBufferAndCancel()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *members = dm->DbGomast;
        addMember(members, "00001", "홍길동");
        QVERIFY(members->edit());
        QVERIFY(members->setValue("Name", "임꺽정"));
        QCOMPARE(members->text("Name"), "임꺽정");
        members->cancel();
        QCOMPARE(members->text("Name"), "홍길동");
        QVERIFY(members->append());
        members->cancel();
        QCOMPARE(members->recordCount(), 1);
        QVERIFY(!members->setValue("Name", "x")); // not editing
    }

    // Values are checked at two points: setValue() refuses what does not fit the field's type, and
    // post() refuses text that is too long.
    void badValuesAreRefusedAndNothingStored()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *members = dm->DbGomast;
        QVERIFY(members->append());
        // A word where a number is due. The message names the field by its label on the screen,
        // not by its column name.
        QVERIFY(!members->setValue("Nai", "마흔"));
        QVERIFY(members->lastError().contains("나이"));
        // One character over the limit of 20. It is accepted into the buffer and stops only at
        // post().
        QVERIFY(members->setValue("Name", QString(21, QChar(u'가'))));
        QVERIFY(!members->post());
        QVERIFY(members->lastError().contains("20자"));
        // A refused post keeps the row in insert state with its buffer, so the operator can
        // correct the one value and post again.
        QCOMPARE(members->state(), DataTable::State::Insert);
        // The limit counts characters, not bytes: these 20 syllables take 60 bytes in UTF-8.
        QVERIFY(members->setValue("Name", QString(20, QChar(u'가'))));
        QVERIFY(members->setValue("Nai", "41"));
        // The refusal of this field does not spoil the row, as the post that follows still
        // succeeds.
        QVERIFY(members->setValue("No", 5) == false);
        QVERIFY(members->post());
        QCOMPARE(members->number("Nai"), 41.0);
        QVERIFY(dm->DbProgram->append());
        // A field for whole numbers takes no fraction; the value is refused instead of being
        // rounded.
        QVERIFY(!dm->DbProgram->setValue("ProgramTime", "1.5"));
        dm->DbProgram->cancel();
        // A seven-character postal code fits.
        QVERIFY(members->edit());
        QVERIFY(members->setValue("Post1", "135-080"));
        QVERIFY(members->post());
    }

    // An empty text is written as NULL, and number() reads a NULL amount as 0, so callers can add
    // up amounts without testing for missing ones.
    void emptyTextIsNullAndCountsAsZero()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "");
        ReaderConnection other(dir.dataDir());
        QVERIFY(other.scalar("SELECT Name FROM Gomast").isNull());
        QCOMPARE(dm->DbGomast->number("MiPay"), 0.0);
    }

    void detailsFollowTheMemberNewestFirst()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "홍길동");
        // The dates go in out of order, so the descending list checked below cannot come from the
        // order of insertion.
        addVisit(dm->DbVisit, "2026-12-01");
        addVisit(dm->DbVisit, "2026-12-03");
        addVisit(dm->DbVisit, "2026-11-20");
        QCOMPARE(dm->DbVisit->text("Gono"), "00001");
        addMember(dm->DbGomast, "00002", "임꺽정");
        // Posting the second member made it current, and the visits were read again for its
        // number.
        QCOMPARE(dm->DbVisit->recordCount(), 0);
        addVisit(dm->DbVisit, "2026-12-10");
        // Moving the member cursor is enough to switch the visits; the test never refreshes the
        // visit table itself.
        QVERIFY(dm->DbGomast->locate("Gono", "00001"));
        QCOMPARE(column(dm->DbVisit, "InDate"), QStringList({"2026-12-03", "2026-12-01", "2026-11-20"}));
        dm->DbGomast->next();
        QCOMPARE(column(dm->DbVisit, "InDate"), QStringList({"2026-12-10"}));
        QVERIFY(dm->DbGomast->append());
        QCOMPARE(dm->DbVisit->recordCount(), 0); // a member not yet saved has no visits
        dm->DbGomast->cancel();
    }

    // Another desk's commit: the member row and its visits show it, the grid repaints that row alone.
    void refreshCurrentRereadsOneRowAndItsDetails()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "홍길동");
        addMember(dm->DbGomast, "00002", "임꺽정");
        QCOMPARE(dm->DbGomast->number("MiPay"), 0.0);
        ReaderConnection other(dir.dataDir());
        other.exec("UPDATE Gomast SET MiPay = 5000");
        other.exec("INSERT INTO Visit (Gono, InDate) VALUES ('00002', '2026-12-01')");
        // A third member that must not turn up below: refreshCurrent() reads the current row
        // again, not the list of rows.
        other.exec("INSERT INTO Gomast (Gono) VALUES ('00003')");
        QCOMPARE(dm->DbGomast->number("MiPay"), 0.0); // read before, kept until asked

        // Both spies are connected before the refresh. A model reset would make a view drop its
        // selection, so one dataChanged has to do.
        QSignalSpy reset(dm->DsGomast, &QAbstractItemModel::modelReset);
        QSignalSpy changed(dm->DsGomast, &QAbstractItemModel::dataChanged);
        dm->DbGomast->refreshCurrent();
        QCOMPARE(dm->DbGomast->number("MiPay"), 5000.0);
        QCOMPARE(dm->DbVisit->recordCount(), 1);
        QCOMPARE(dm->DbGomast->recordCount(), 2);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        // Member 00002 was added last and is current, which is row 1 counted from 0.
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
    }

    // Covers the order with and without a named index, the two ends of the cursor, and locate()
    // and remove() within that order.
    void orderByNamedIndexAndNavigation()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *members = dm->DbGomast;
        addMember(members, "00003", "b");
        addMember(members, "00001", "C");
        addMember(members, "00002", "a");
        QCOMPARE(column(members, "Gono"), QStringList({"00003", "00001", "00002"}));
        QVERIFY(members->setIndexName("IName"));
        QCOMPARE(column(members, "Name"), QStringList({"a", "b", "C"})); // without regard to case
        // An unknown index name is refused and the order by IName stays, as the moves below show.
        QVERIFY(!members->setIndexName("INope"));
        members->last();
        // last() stands on the final row and already reports eof(), so prior() goes from C to b
        // and not back to C.
        QVERIFY(members->eof());
        members->prior();
        QCOMPARE(members->text("Name"), "b");
        members->first();
        // Stepping back from the first row moves nowhere and sets bof().
        members->prior();
        QVERIFY(members->bof());
        QVERIFY(members->locate("Name", "c"));
        QCOMPARE(members->text("Gono"), "00001");
        // A search that fails leaves the cursor where it was, on C, and that is the row removed
        // next.
        QVERIFY(!members->locate("Name", "d"));
        QVERIFY(members->remove());
        QCOMPARE(members->recordCount(), 2);
        QCOMPARE(members->text("Name"), "b"); // the cursor moves to the row that is now last
    }

    // A row without a value comes first in an ascending order and last in a
    // descending one, on either back end.
    void emptyValuesOrderFirst()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "b");
        // The empty name is stored as NULL, which is what this test orders.
        addMember(dm->DbGomast, "00002", "");
        addMember(dm->DbGomast, "00003", "A");
        QVERIFY(dm->DbGomast->setIndexName("IName"));
        QCOMPARE(column(dm->DbGomast, "Gono"), QStringList({"00002", "00003", "00001"}));
        QVERIFY(dm->DbGomast->locate("Gono", "00001"));
        addVisit(dm->DbVisit, "2026-12-01");
        // The missing date must come last, since visits are listed newest first.
        addVisit(dm->DbVisit, "");
        addVisit(dm->DbVisit, "2026-12-03");
        QCOMPARE(column(dm->DbVisit, "InDate"), QStringList({"2026-12-03", "2026-12-01", ""}));
    }

    // Nested transactions act as one: an inner commit makes nothing visible to others, and an
    // inner one left without commit makes the outer commit fail.
    void transactionsCommitOrRollBackTogether()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ReaderConnection other(dir.dataDir());
        // Writes straight through the connection, without a table object, so the transaction alone
        // decides whether the row stays.
        auto insert = [&](const QString &gono) {
            QSqlQuery q(dm->Database);
            q.prepare("INSERT INTO Gomast (Gono) VALUES (?)");
            q.addBindValue(gono);
            return q.exec();
        };
        {
            Transaction tx(TDm::ConnectionName);
            QVERIFY(insert("00001"));
            QCOMPARE(other.count("Gomast"), 0); // not visible before commit
        }
        QCOMPARE(other.count("Gomast"), 0); // left without commit: rolled back
        {
            Transaction outer(TDm::ConnectionName);
            QVERIFY(insert("00002"));
            {
                Transaction inner(TDm::ConnectionName);
                QVERIFY(insert("00003"));
                QVERIFY(inner.commit());
            }
            // The inner commit has succeeded, yet 00003 is still invisible; it arrives together
            // with 00002 when the outer one commits.
            QCOMPARE(other.count("Gomast"), 0);
            QVERIFY(outer.commit());
        }
        QCOMPARE(other.count("Gomast"), 2);
        {
            Transaction outer(TDm::ConnectionName);
            QVERIFY(insert("00004"));
            {
                Transaction inner(TDm::ConnectionName);
                QVERIFY(insert("00005"));
            } // abandoned: the whole action fails
            QVERIFY(!outer.commit());
        }
        QCOMPARE(other.count("Gomast"), 2);
        // The helper: work that fails is rolled back and its reason kept.
        QString error;
        // The insert runs before the result is turned into false, so there really is a row to roll
        // back.
        QVERIFY(!inTransaction(TDm::ConnectionName, &error, [&] {
            error = "중단";
            return insert("00006") && false;
        }));
        QCOMPARE(error, "중단");
        QVERIFY(inTransaction(TDm::ConnectionName, &error, [&] { return insert("00007"); }));
        // The three are 00002, 00003 and 00007.
        QCOMPARE(other.count("Gomast"), 3);
    }

    // Another desk writing the same member: an action waits for it and then
    // counts on top of it; when it waits in vain it fails with the operator's
    // message and writes nothing. SQLite waits for the whole file at the
    // action's beginning, a server for the row at the statement that needs it.
    void actionWaitsForAnotherWriter()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "홍길동");
        ReaderConnection other(dir.dataDir());
        // A new member's MiPay is NULL, and NULL plus an amount stays NULL, hence the coalesce.
        // The amount is added in SQL, so it builds on whatever the other desk has committed by
        // then.
        const QString owe = "UPDATE Gomast SET MiPay = coalesce(MiPay, 0) + %1 WHERE Gono = '00001'";
        auto action = [&](QString *error) {
            return inTransaction(TDm::ConnectionName, error, [&] {
                QSqlQuery q(dm->Database);
                return runStatement(q, owe.arg(500), {}, error);
            });
        };
        // Holds the action back until the desk has its lock; otherwise the action might run first
        // and have nothing to wait for.
        std::latch locked(1);
        // A Qt database connection may be used only in the thread that created it, so the desk
        // opens and closes its own here. The thread is declared after the latch and joins on
        // destruction, so it cannot outlive the latch it refers to.
        std::jthread desk([&] {
            QString error;
            if (SqlConnection::open("second-desk", readDatabaseAlias("Quorvel2"), &error)) {
                QSqlDatabase db = QSqlDatabase::database("second-desk");
                QSqlQuery q(db);
                const bool begun = q.exec(SqlDialect::beginSql(db)) && q.exec(owe.arg(1000));
                locked.count_down();
                // Keeps the lock while the main thread is already trying to write.
                QThread::msleep(300);
                if (begun)
                    q.exec("COMMIT");
            } else {
                // Also counted down when opening fails, or the main thread would wait forever.
                locked.count_down();
            }
            // The database handle and the query went out of scope with the block above; Qt wants
            // none left when a connection is removed.
            SqlConnection::close("second-desk");
        });
        locked.wait();
        QString error;
        QVERIFY2(action(&error), qPrintable(error));
        desk.join();
        // The desk's 1000 and the action's 500. A total of 500 or 1000 would mean that one write
        // had overwritten the other.
        QCOMPARE(other.scalar("SELECT MiPay FROM Gomast").toDouble(), 1500.0);

        // Not the desk's seconds.
        QVERIFY(QSqlQuery(dm->Database)
                    .exec(TestAppDir::onServer() ? "SET lock_timeout = 200" : "PRAGMA busy_timeout = 200"));
        // This lock is held by the same thread that runs the action, so it cannot be released
        // during the wait and the action must time out.
        other.exec(SqlDialect::beginSql(other.db()));
        other.exec(owe.arg(1000));
        QVERIFY(!action(&error));
        QVERIFY2(error.startsWith("다른 자리에서 자료를 저장하고 있습니다."), qPrintable(error));
        other.exec("COMMIT");
        // 1500 plus the other desk's 1000; the 500 of the failed action is not in it.
        QCOMPARE(other.scalar("SELECT MiPay FROM Gomast").toDouble(), 2500.0);
        // The desk goes on working once the other has finished.
        QVERIFY2(action(&error), qPrintable(error));
        QCOMPARE(other.scalar("SELECT MiPay FROM Gomast").toDouble(), 3000.0);
    }

    // A table broken underneath by another program: the grid shows blank
    // rows, one report names the action, and an edit names the failed read.
    void failedReadIsReportedOnce_data()
    {
        // Each row gives the statements that break the table, those that undo the damage, and the
        // text expected from the engine. The test breaks the table twice, so the repair must bring
        // back something that can be broken the same way.
        QTest::addColumn<QStringList>("breaking");
        QTest::addColumn<QStringList>("repairing");
        QTest::addColumn<QString>("engineText");
        QTest::newRow("table renamed")
            << QStringList{"ALTER TABLE DamDang RENAME TO Gone"}
            << QStringList{"ALTER TABLE Gone RENAME TO DamDang"} << missingText("table");
        // Dropping loses the rows as well, so the repair creates the table anew and fills it
        // again.
        QTest::newRow("table dropped")
            << QStringList{"DROP TABLE DamDang"}
            << QStringList{Schema::createTableSql(*Schema::find("DamDang"), TestAppDir::onServer()
                                                                                ? Backend::Postgres
                                                                                : Backend::Sqlite),
                           HundredTrainers}
            << missingText("table");
        QTest::newRow("column dropped")
            << QStringList{"ALTER TABLE DamDang DROP COLUMN Tel3"}
            << QStringList{"ALTER TABLE DamDang ADD COLUMN Tel3 TEXT"} << missingText("column");
    }
    void failedReadIsReportedOnce()
    {
        QFETCH(QStringList, breaking);
        QFETCH(QStringList, repairing);
        QFETCH(QString, engineText);
        TestAppDir dir;
        QVERIFY(dir.prepareTables());
        ReaderConnection other(dir.dataDir());
        // Filled before the module opens, so the table object already counts a hundred rows when
        // the table breaks.
        other.exec(HundredTrainers);
        TDm *dm = dir.openDm();
        DataTable *trainers = dm->DbDamdang;
        ReportedErrors reported;
        for (const QString &sql : breaking)
            other.exec(sql);
        DataGrid grid;
        grid.setDataSource(dm->DsDamdang);
        grid.resize(600, grid.verticalHeader()->defaultSectionSize() * 40);
        // Painting makes the grid ask for the rows in view. About forty reads fail here, and still
        // one report may come out.
        grid.grab();
        // The rows are still laid out down to the bottom edge although none can be read.
        QVERIFY(grid.indexAt(QPoint(1, grid.viewport()->height() - 2)).row() >= 30);
        QVERIFY(dm->DsDamdang->data(dm->DsDamdang->index(0, 1)).isNull());
        QCOMPARE(reported.actions, QStringList{"담당자 자료를 읽을 수 없습니다."});
        QVERIFY2(reported.errors[0].contains(engineText), qPrintable(reported.errors[0]));
        // An edit needs the row's stored values first, so it fails with the same read error.
        QVERIFY(!trainers->edit());
        QVERIFY(trainers->lastError().startsWith("담당자 자료를 읽을 수 없습니다.\r\r"));
        QVERIFY2(trainers->lastError().contains(engineText), qPrintable(trainers->lastError()));
        // A refresh that fails does not count as a recovery, so the broken table stays at one
        // report.
        trainers->refresh();
        grid.grab();
        QCOMPARE(reported.actions.size(), 1);

        // Once the table reads rows again, a new failure is reported again.
        for (const QString &sql : repairing)
            other.exec(sql);
        // A successful read ends the silence, and the next failure counts as a new one.
        QVERIFY(trainers->refresh());
        QVERIFY(trainers->edit());
        trainers->cancel();
        for (const QString &sql : breaking)
            other.exec(sql);
        trainers->refresh();
        grid.grab();
        QCOMPARE(reported.actions.size(), 2);
    }

    void detailThatCannotFollowIsReportedOnce()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        for (const char *gono : {"00001", "00002", "00003"}) {
            addMember(dm->DbGomast, gono, "회원");
            addVisit(dm->DbVisit, "2026-12-01");
        }
        ReportedErrors reported;
        // A temporary reader, closed again at the end of this statement.
        ReaderConnection(dir.dataDir()).exec("ALTER TABLE Visit RENAME TO Gone");
        // Each of the three moves makes the visits try to follow and fail. They show no rows,
        // rather than those of the member before, and one report stands for all three.
        for (dm->DbGomast->first(); !dm->DbGomast->eof(); dm->DbGomast->next())
            QCOMPARE(dm->DsVisit->rowCount(), 0);
        QCOMPARE(reported.actions, QStringList{"방문 자료를 읽을 수 없습니다."});
        QVERIFY2(reported.errors[0].startsWith("Visit.DB: ") &&
                     reported.errors[0].contains(missingText("table")),
                 qPrintable(reported.errors[0]));
    }

    void dataSourceShowsLabelsAndAmounts()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Attached before the changes below, so it checks the model's signals and indexes through
        // the edits and the 300 added rows.
        QAbstractItemModelTester tester(dm->DsGomast, QAbstractItemModelTester::FailureReportingMode::QtTest);
        addMember(dm->DbGomast, "00001", "홍길동");
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("MiPay", -1234567.5));
        QVERIFY(dm->DbGomast->post());
        const int mipay = dm->DsGomast->columnOf("MiPay");
        QCOMPARE(dm->DsGomast->headerData(mipay, Qt::Horizontal).toString(), "미수금액");
        // Display text is rounded to whole units, halves away from zero, and grouped by thousands.
        // The edit role below keeps the exact -1234567.5.
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(0, mipay)).toString(), "-1,234,568");
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(0, mipay), Qt::EditRole).toDouble(), -1234567.5);
        QVERIFY(dm->DsGomast->isHiddenColumn(dm->DsGomast->columnOf("No")));
        QVERIFY(!dm->DsGomast->isHiddenColumn(dm->DsGomast->columnOf("Name")));
        // i = 0 to 299 gives 00002 to 00301. With the first member that makes 301 rows, and row
        // 300 is the last.
        for (int i = 0; i < 300; ++i)
            addMember(dm->DbGomast, QString("%1").arg(i + 2, 5, 10, QChar('0')), "회원");
        QCOMPARE(dm->DsGomast->rowCount(), 301);
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(300, dm->DsGomast->columnOf("Gono"))).toString(),
                 "00301");
    }

    // Query results get the same number format as tables: the fraction is rounded into 1,234,568,
    // while the text 00001 keeps its zeros.
    void analyzeQueryFormatsNumbers()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "홍길동");
        dm->QrAnalyze->setSql("SELECT Gono, 1234567.8 AS Sumpay, 42 AS Cnt FROM Gomast WHERE Gono = :g");
        // The name is given without the colon that marks it in the statement.
        dm->QrAnalyze->bindValue("g", "00001");
        QVERIFY2(dm->QrAnalyze->open(), qPrintable(dm->QrAnalyze->lastError()));
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 0)).toString(), "00001");
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 1)).toString(), "1,234,568");
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 2)).toString(), "42");
        dm->QrTotal->setSql("SELECT count(*) FROM Gomast");
        // After exec() the result stands before its first row, so next() has to come before
        // value().
        QVERIFY(dm->QrTotal->exec() && dm->QrTotal->next());
        QCOMPARE(dm->QrTotal->value(0).toInt(), 1);
        // An unknown column makes exec() return false and leaves the reason in lastError().
        dm->QrTotal->setSql("SELECT nonsense FROM Gomast");
        QVERIFY(!dm->QrTotal->exec());
        QVERIFY(!dm->QrTotal->lastError().isEmpty());
    }
};

// The class is declared in this source file, so the moc output has to be included after it.
QTEST_MAIN(TestDataTable)
#include "test_data_table.moc"
