#include "app/core/TDm.h"
#include "app/core/Transaction.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace app;

namespace {
void addMember(DataTable *members, const QString &gono, const QString &name)
{
    QVERIFY(members->append());
    QVERIFY(members->setValue("Gono", gono));
    QVERIFY(members->setValue("Name", name));
    QVERIFY2(members->post(), qPrintable(members->lastError()));
}

void addVisit(DataTable *visits, const QString &date)
{
    QVERIFY(visits->append());
    QVERIFY(visits->setValue("InDate", date));
    QVERIFY(visits->setValue("Incount", 1));
    QVERIFY2(visits->post(), qPrintable(visits->lastError()));
}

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

    void badValuesAreRefusedAndNothingStored()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *members = dm->DbGomast;
        QVERIFY(members->append());
        QVERIFY(!members->setValue("Nai", "마흔"));
        QVERIFY(members->lastError().contains("나이"));
        QVERIFY(members->setValue("Name", QString(21, QChar(u'가'))));
        QVERIFY(!members->post());
        QVERIFY(members->lastError().contains("20자"));
        QCOMPARE(members->state(), DataTable::State::Insert);
        QVERIFY(members->setValue("Name", QString(20, QChar(u'가'))));
        QVERIFY(members->setValue("Nai", "41"));
        QVERIFY(members->setValue("No", 5) == false);
        QVERIFY(members->post());
        QCOMPARE(members->number("Nai"), 41.0);
        QVERIFY(dm->DbProgram->append());
        QVERIFY(!dm->DbProgram->setValue("ProgramTime", "1.5"));
        dm->DbProgram->cancel();
        // A seven-character postal code fits.
        QVERIFY(members->edit());
        QVERIFY(members->setValue("Post1", "135-080"));
        QVERIFY(members->post());
    }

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
        addVisit(dm->DbVisit, "2026-12-01");
        addVisit(dm->DbVisit, "2026-12-03");
        addVisit(dm->DbVisit, "2026-11-20");
        QCOMPARE(dm->DbVisit->text("Gono"), "00001");
        addMember(dm->DbGomast, "00002", "임꺽정");
        QCOMPARE(dm->DbVisit->recordCount(), 0);
        addVisit(dm->DbVisit, "2026-12-10");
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
        other.exec("INSERT INTO Gomast (Gono) VALUES ('00003')");
        QCOMPARE(dm->DbGomast->number("MiPay"), 0.0); // read before, kept until asked

        QSignalSpy reset(dm->DsGomast, &QAbstractItemModel::modelReset);
        QSignalSpy changed(dm->DsGomast, &QAbstractItemModel::dataChanged);
        dm->DbGomast->refreshCurrent();
        QCOMPARE(dm->DbGomast->number("MiPay"), 5000.0);
        QCOMPARE(dm->DbVisit->recordCount(), 1);
        QCOMPARE(dm->DbGomast->recordCount(), 2);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 1);
    }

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
        QVERIFY(!members->setIndexName("INope"));
        members->last();
        QVERIFY(members->eof());
        members->prior();
        QCOMPARE(members->text("Name"), "b");
        members->first();
        members->prior();
        QVERIFY(members->bof());
        QVERIFY(members->locate("Name", "c"));
        QCOMPARE(members->text("Gono"), "00001");
        QVERIFY(!members->locate("Name", "d"));
        QVERIFY(members->remove());
        QCOMPARE(members->recordCount(), 2);
        QCOMPARE(members->text("Name"), "b"); // the cursor moves to the row that is now last
    }

    void transactionsCommitOrRollBackTogether()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ReaderConnection other(dir.dataDir());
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
    }

    void dataSourceShowsLabelsAndAmounts()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QAbstractItemModelTester tester(dm->DsGomast, QAbstractItemModelTester::FailureReportingMode::QtTest);
        addMember(dm->DbGomast, "00001", "홍길동");
        QVERIFY(dm->DbGomast->edit());
        QVERIFY(dm->DbGomast->setValue("MiPay", -1234567.5));
        QVERIFY(dm->DbGomast->post());
        const int mipay = dm->DsGomast->columnOf("MiPay");
        QCOMPARE(dm->DsGomast->headerData(mipay, Qt::Horizontal).toString(), "미수금액");
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(0, mipay)).toString(), "-1,234,568");
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(0, mipay), Qt::EditRole).toDouble(), -1234567.5);
        QVERIFY(dm->DsGomast->isHiddenColumn(dm->DsGomast->columnOf("No")));
        QVERIFY(!dm->DsGomast->isHiddenColumn(dm->DsGomast->columnOf("Name")));
        for (int i = 0; i < 300; ++i)
            addMember(dm->DbGomast, QString("%1").arg(i + 2, 5, 10, QChar('0')), "회원");
        QCOMPARE(dm->DsGomast->rowCount(), 301);
        QCOMPARE(dm->DsGomast->data(dm->DsGomast->index(300, dm->DsGomast->columnOf("Gono"))).toString(),
                 "00301");
    }

    void analyzeQueryFormatsNumbers()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm->DbGomast, "00001", "홍길동");
        dm->QrAnalyze->setSql("SELECT Gono, 1234567.8 AS Sumpay, 42 AS Cnt FROM Gomast WHERE Gono = :g");
        dm->QrAnalyze->bindValue("g", "00001");
        QVERIFY2(dm->QrAnalyze->open(), qPrintable(dm->QrAnalyze->lastError()));
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 0)).toString(), "00001");
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 1)).toString(), "1,234,568");
        QCOMPARE(dm->DsAnalyze->data(dm->DsAnalyze->index(0, 2)).toString(), "42");
        dm->QrTotal->setSql("SELECT count(*) FROM Gomast");
        QVERIFY(dm->QrTotal->exec() && dm->QrTotal->next());
        QCOMPARE(dm->QrTotal->value(0).toInt(), 1);
        dm->QrTotal->setSql("SELECT nonsense FROM Gomast");
        QVERIFY(!dm->QrTotal->exec());
        QVERIFY(!dm->QrTotal->lastError().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDataTable)
#include "test_data_table.moc"
