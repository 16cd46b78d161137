/*
 * Tests the functions that look members up and change their number, without a window. Searches are
 * checked against small sets of rows in which a match by wildcard, by prefix or with regard to
 * case would give a different result. Renumbering is checked on a member whose number is repeated
 * in eight tables and in a photo file name: either all of these change together, or none of them
 * does. For the refused cases the tests take a snapshot of the numbers before the call and compare
 * it afterwards.
 */
#include "app/core/TDm.h"
#include "members/core/MemberSearch.h"
#include "members/core/Renumbering.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>

using namespace app;
using namespace members;

namespace {
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// Returns the first column of the result. A query that fails gives an empty list, so the error
// shows up as a mismatch wherever values are expected.
QStringList column(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    q.exec(sql);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Member 00012 with a row in every table that carries the number, a locker in
// each locker table and a photo; member 00100 exists for the duplicate case.
void fillRenumberClub(TDm *dm)
{
    const QSqlDatabase db = dm->Database;
    exec(db, "INSERT INTO Gomast (Gono, Name, imgpath) VALUES ('00012', '홍길동', '00012.jpg'), "
             "('00013', '임꺽정', NULL)");
    // 00013 gets a row beside 00012 in each table, so that an update without the right condition
    // would be noticed.
    for (const char *table : {"Inout", "Inout3", "Visit", "Registry", "RacaUsed"})
        exec(db, QString("INSERT INTO %1 (Gono, Name) VALUES ('00012', 'x'), ('00013', 'y')").arg(table));
    exec(db, "INSERT INTO Raca (RacaNo, Gono, Name) VALUES (3, '00012', '홍길동'), (4, '00013', '임꺽정')");
    exec(db, "INSERT INTO Raca1 (RacaNo, Gono, Name) VALUES (3, '00012', '홍길동')");
    QDir().mkpath(dm->photoFolder());
    QFile photo(dm->photoFolder() + "/00012.jpg");
    QVERIFY(photo.open(QIODevice::WriteOnly));
    photo.write("photo");
}

// The seven tables that repeat the number, and Gomast, which owns it. A table missing from this
// list would escape both the check of a renumbering and the snapshot.
const QStringList AllTables{"Inout", "Inout3", "Visit", "Registry", "RacaUsed", "Raca", "Raca1", "Gomast"};

// Builds one text per table, such as "Inout:00012,00013". Sorting by Gono makes two snapshots
// comparable whatever order the rows are returned in.
QStringList numbersEverywhere(const QSqlDatabase &db)
{
    QStringList all;
    for (const QString &table : AllTables)
        all << table + ':' + column(db, QString("SELECT Gono FROM %1 ORDER BY Gono").arg(table)).join(',');
    return all;
}
} // namespace

class TestMemberLookup : public QObject
{
    Q_OBJECT
private slots:
    void search_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // 00003 has the phone 011-0100, so "010" has to match anywhere in the number and not just
        // at its start.
        QTest::newRow("010 by mobile")
            << int(SearchBy::MobilePhone) << "010" << QStringList{"00001", "00003"};
        QTest::newRow("home phone") << int(SearchBy::HomePhone) << "555" << QStringList{"00002"};
        QTest::newRow("part of a name") << int(SearchBy::Name) << "길" << QStringList{"00001", "00002"};
        // The text is cleaned first: the outer blanks and the quote go, which leaves 홍길.
        QTest::newRow("quote removed") << int(SearchBy::Name) << " 홍'길 " << QStringList{"00001"};
        // As a LIKE wildcard, % would match all five names; taken literally, it occurs in "100%"
        // alone. The underscore below occurs in no name, so it must find nothing.
        QTest::newRow("percent is literal") << int(SearchBy::Name) << "%" << QStringList{"00003"};
        QTest::newRow("underscore is literal") << int(SearchBy::Name) << "_" << QStringList{};
        QTest::newRow("nothing matches") << int(SearchBy::HomePhone) << "999" << QStringList{};
        QTest::newRow("letters without case")
            << int(SearchBy::Name) << "kim" << QStringList{"00004", "00005"};
        // The C++ literal is a single backslash, which occurs in the name of 00005.
        QTest::newRow("backslash is literal") << int(SearchBy::Name) << "\\" << QStringList{"00005"};
    }
    void search()
    {
        QFETCH(int, by);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The rows are inserted with 00003 first, while the expected lists run by number, so the
        // result has to be sorted by the search.
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Tel1, HandPhone) VALUES "
             "('00003', '100%', '02-123', '011-0100'), ('00001', '홍길동', '02-777', '010-1234'), "
             "('00002', '길순', '031-555', '016-2222'), ('00004', 'KIM Sun', NULL, NULL), "
             "('00005', 'Kim\\Ho', NULL, NULL)");
        QString error;
        const auto members = findMembers(TDm::ConnectionName, SearchBy(by), cleanSearchText(typed), &error);
        QVERIFY2(members.has_value(), qPrintable(error));
        QStringList numbers;
        for (const FoundMember &m : *members)
            numbers << m.gono;
        QCOMPARE(numbers, found);
    }

    // Korean names in dictionary order, Latin letters without case before them, on either back end.
    void namesInOneOrder()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Plain byte order would put ABE before Abc and abd; without case, d comes before e and
        // abd precedes ABE. In Korean order 가나 stands before 각, because the first syllables are
        // compared first.
        const QStringList ordered{"123", "Abc", "abd", "ABE", "가", "가나", "각", "나", "힣"};
        QStringList shuffled = ordered;
        std::reverse(shuffled.begin(), shuffled.end());
        // Swapping two entries of the reversed list keeps the insertion order from being the
        // expected one read either forwards or backwards.
        std::swap(shuffled[2], shuffled[6]);
        for (const QString &name : shuffled)
            exec(dm->Database, QString("INSERT INTO Gomast (Name) VALUES ('%1')").arg(name));
        DataTable *members = dm->DbGomast;
        QVERIFY(members->setIndexName("IName"));
        QStringList names;
        for (members->first(); !members->eof(); members->next())
            names << members->text("Name");
        QCOMPARE(names, ordered);
    }

    void searchText()
    {
        QCOMPARE(cleanSearchText("   "), QString());
        QCOMPARE(cleanSearchText(" O'Neil' "), QString("ONeil"));
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("readEnd");
        QTest::addColumn<QString>("number"); // empty: refused
        QTest::newRow("ReadEnd 5") << "12" << 5.0 << "00012";
        // Padding stops at 20 characters although ReadEnd asks for 25: 18 zeros and "12". With
        // ReadEnd 0 the number stays as typed.
        QTest::newRow("ReadEnd 25 pads to 20") << "12" << 25.0 << "00000000000000000012";
        QTest::newRow("ReadEnd 0") << "12" << 0.0 << "12";
        QTest::newRow("letters") << "12a" << 5.0 << "";
        QTest::newRow("negative") << "-3" << 5.0 << "";
    }
    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(double, readEnd);
        QFETCH(QString, number);
        // A refusal is an empty optional; value_or turns it into the empty text that marks refused
        // rows in the table.
        QCOMPARE(searchNumber(typed, readEnd).value_or(QString()), number);
    }

    // 000120 is inserted before 00012, so a lookup by prefix could return the wrong row.
    void numberLookupIsExact()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono) VALUES ('000120'), ('00012')");
        QString error;
        const auto key = memberKeyByNumber(TDm::ConnectionName, "00012", &error);
        QVERIFY(key.has_value());
        QCOMPARE(column(dm->Database, QString("SELECT Gono FROM Gomast WHERE No = %1").arg(*key)),
                 QStringList{"00012"});
        // "0001" is the start of both numbers but equal to neither. A number that is not found
        // leaves the error empty, which separates it from a failed query.
        QVERIFY(!memberKeyByNumber(TDm::ConnectionName, "0001", &error));
        QVERIFY(error.isEmpty());
    }

    void renumberCarriesRowsLockersAndPhoto()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillRenumberClub(dm);
        QString error;
        // 1 is the key of the first row inserted into Gomast, which is 00012.
        QVERIFY2(renumberMember(TDm::ConnectionName, 1, "00100", dm->photoFolder(), &error),
                 qPrintable(error));
        // With 00013 left out, each table must hold exactly one row and that row must carry 00100;
        // a leftover or a doubled row would fail.
        for (const QString &table : AllTables)
            QCOMPARE(column(dm->Database,
                            QString("SELECT Gono FROM %1 WHERE Gono <> '00013' ORDER BY Gono").arg(table)),
                     QStringList{"00100"});
        QCOMPARE(column(dm->Database, "SELECT Gono FROM Raca WHERE RacaNo = 4"), QStringList{"00013"});
        QCOMPARE(column(dm->Database, "SELECT imgpath FROM Gomast WHERE No = 1"), QStringList{"00100.jpg"});
        QVERIFY(!QFile::exists(dm->photoFolder() + "/00012.jpg"));
        QFile moved(dm->photoFolder() + "/00100.jpg");
        QVERIFY(moved.open(QIODevice::ReadOnly));
        // Reading the content shows that the old photo itself was moved, not that a new file was
        // created under the name.
        QCOMPARE(moved.readAll(), QByteArray("photo"));
    }

    void refusedNumbersChangeNothing_data()
    {
        QTest::addColumn<QString>("newGono");
        QTest::addColumn<QString>("message");
        // A number made of blanks counts as empty and gets the same request for input.
        QTest::newRow("empty") << "  "
                               << "새 고객번호를 입력하세요.";
        QTest::newRow("in use") << "00013"
                                << "이미 있는 번호입니다.\r\r다른 번호를 입력하세요";
    }
    void refusedNumbersChangeNothing()
    {
        QFETCH(QString, newGono);
        QFETCH(QString, message);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillRenumberClub(dm);
        const QStringList before = numbersEverywhere(dm->Database);
        QString error;
        QVERIFY(!renumberMember(TDm::ConnectionName, 1, newGono, dm->photoFolder(), &error));
        QCOMPARE(error, message);
        QCOMPARE(numbersEverywhere(dm->Database), before);
        QVERIFY(QFile::exists(dm->photoFolder() + "/00012.jpg"));
    }

    // The photo lies outside the database transaction, so a rollback does not bring its name back.
    // This test forces the commit itself to fail and expects renumberMember to undo the rename as
    // well.
    void failedCommitKeepsThePhoto()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillRenumberClub(dm);
        // A deferred check fails only at the commit, after the photo was renamed.
        exec(dm->Database,
             "CREATE TABLE Guard (Gono TEXT REFERENCES Gomast(Gono) DEFERRABLE INITIALLY DEFERRED)");
        // A foreign key needs a unique parent column. Without this index SQLite would report a
        // mismatch when a row is written, not a violation at the commit.
        exec(dm->Database, "CREATE UNIQUE INDEX GuardParent ON Gomast (Gono)");
        if (!TestAppDir::onServer()) // a server always checks them
            exec(dm->Database, "PRAGMA foreign_keys = ON");
        // This row points at 00012. Once the member becomes 00100 the reference has no parent, and
        // the deferred check rejects the commit.
        exec(dm->Database, "INSERT INTO Guard VALUES ('00012')");
        const QStringList before = numbersEverywhere(dm->Database);
        QString error;
        QVERIFY(!renumberMember(TDm::ConnectionName, 1, "00100", dm->photoFolder(), &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(numbersEverywhere(dm->Database), before);
        QVERIFY(QFile::exists(dm->photoFolder() + "/00012.jpg"));
        QVERIFY(!QFile::exists(dm->photoFolder() + "/00100.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestMemberLookup)
#include "test_member_lookup.moc"
