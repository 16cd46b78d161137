/*
 * Checks membersByLastFour, which finds members by the last four digits of HandPhone. Each test
 * opens its own DeskFixture database, stores members through the fixture, the DbGomast table or
 * plain SQL, and queries through lookUp, which reduces the answer to an ordered list of member
 * numbers. Besides matching and order, the tests cover refused input, numbers changed by different
 * writers, and a database whose phone index has to be created again by UpgradeTables.
 */
#include "DeskFixture.h"

#include "app/core/DataTable.h"
#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "members/core/PhoneLookup.h"

#include <QSqlError>
#include <QTest>

using namespace app;
using namespace members;

namespace {

// Returns the numbers in the order found, so comparisons check the sorting too. A refused lookup
// gives the single entry "failed", which keeps it apart from a lookup that ran and found nobody;
// error is filled only in that case.
QStringList lookUp(const QString &digits, QString *error = nullptr)
{
    QList<PhoneMember> found;
    QString why;
    if (!membersByLastFour(TDm::ConnectionName, digits, &found, &why)) {
        if (error)
            *error = why;
        return {"failed"};
    }
    QStringList numbers;
    for (const PhoneMember &member : found)
        numbers << member.gono;
    return numbers;
}

} // namespace

class TestPhoneLookup : public QObject
{
    Q_OBJECT
private slots:
    void lastFourDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QStringList>("found");
        // The most recent visitor first, one who never came last, then by number.
        QTest::newRow("several") << "5678" << QStringList{"00002", "00001", "00003", "00006"};
        QTest::newRow("one") << "2222" << QStringList{"00004"};
        QTest::newRow("none") << "0000" << QStringList{};
        // "567" has only three digits: no member ends in four of them.
        QTest::newRow("fewer digits stored") << "0567" << QStringList{};
    }
    void lastFourDigits()
    {
        QFETCH(QString, digits);
        QFETCH(QStringList, found);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"HandPhone", "010-1234-5678"}, {"LastDate", "2025-03-01"}}));
        QVERIFY(desk.addMember("00002", {{"HandPhone", "01098765678"}, {"LastDate", "2025-03-05"}}));
        // Only the digits count: the brackets, the dash and the word after the number are skipped,
        // which leaves 5678 at the end.
        QVERIFY(desk.addMember("00003", {{"HandPhone", "(02)55-5678 집"}}));
        QVERIFY(desk.addMember("00004", {{"HandPhone", "010-1111-2222"}, {"LastDate", "2025-01-01"}}));
        QVERIFY(desk.addMember("00005", {{"HandPhone", "567"}}));
        // An empty LastDate ranks like a missing one, so 00006 follows 00003 by number, behind
        // both dated members.
        QVERIFY(desk.addMember("00006", {{"HandPhone", "010 5555 5678"}, {"LastDate", ""}}));
        QVERIFY(desk.addMember("00007", {}));

        QCOMPARE(lookUp(digits), found);
    }

    void notFourDigits_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::newRow("three") << "567";
        // Longer input is refused, not cut down: the last four digits here would match the stored
        // member.
        QTest::newRow("five") << "05678";
        QTest::newRow("a letter") << "56a8";
        QTest::newRow("blank inside") << "56 8";
        // Unicode counts these as digits too, so a general digit test would let them through; only
        // ASCII 0 to 9 are accepted.
        QTest::newRow("full-width digits") << "５６７８";
        QTest::newRow("empty") << "";
    }
    void notFourDigits()
    {
        QFETCH(QString, digits);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"HandPhone", "010-1234-5678"}}));
        QString error;
        // An empty list would not do here: it would mean the search ran, whereas bad input must be
        // reported with the message below.
        QCOMPARE(lookUp(digits, &error), QStringList{"failed"});
        QCOMPARE(error, "휴대폰 번호 뒤 네 자리를 숫자로 입력하세요.");
    }

    // The member form's post, another program's statement: the index follows
    // whoever writes the number.
    void followsEverySave()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        DataTable *members = desk.dm->DbGomast;
        QVERIFY(members->append());
        QVERIFY(members->setValue("Gono", "00001"));
        QVERIFY(members->setValue("HandPhone", "010-2222-3333"));
        QVERIFY(members->post());
        QCOMPARE(lookUp("3333"), QStringList{"00001"});

        QVERIFY(members->edit());
        QVERIFY(members->setValue("HandPhone", "010-2222-4444"));
        QVERIFY(members->post());
        // The old ending must stop matching as soon as the number changes, not merely the new one
        // start to.
        QCOMPARE(lookUp("3333"), QStringList{});
        QCOMPARE(lookUp("4444"), QStringList{"00001"});

        // This write bypasses the DataTable, so the lookup cannot depend on work done in post().
        // The ending 3333 returns with a different full number.
        desk.otherDesk("UPDATE Gomast SET HandPhone = '011-999-3333' WHERE Gono = '00001'");
        QCOMPARE(lookUp("4444"), QStringList{});
        QCOMPARE(lookUp("3333"), QStringList{"00001"});
    }

    // A club of an older release has the members but not the index: the start-up makes it.
    void upgradeIndexesStoredMembers()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"HandPhone", "010-1234-5678"}}));
        const TableDef &gomast = *Schema::find("Gomast");
        // The name in the database is derived from the table definition, so the test drops the
        // very index that the schema declares.
        const QString index = gomast.sqlIndexName(*gomast.index("IHandPhone4"));
        desk.otherDesk("DROP INDEX " + Schema::sqlName(index));
        // Starts as true so that the check for false below can pass only if indexState really set
        // it.
        bool exists = true;
        bool unique = false;
        QSqlError error;
        QVERIFY(SqlDialect::indexState(desk.dm->Database, index, &exists, &unique, &error));
        QVERIFY(!exists);

        // An empty string means the upgrade reported no error.
        QCOMPARE(UpgradeTables(), QString());

        QVERIFY(SqlDialect::indexState(desk.dm->Database, index, &exists, &unique, &error));
        QVERIFY(exists);
        // The member was stored before the index was dropped, so finding it shows that rows
        // already present are covered, not just later saves.
        QCOMPARE(lookUp("5678"), QStringList{"00001"});
    }
};

QTEST_GUILESS_MAIN(TestPhoneLookup)
#include "test_phone_lookup.moc"
