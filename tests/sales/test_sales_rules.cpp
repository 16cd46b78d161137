/*
 * Checks how four-digit codes are handed out, how a program takes over values from the code lists,
 * and how a trainer's birthday is placed in the current year. There are two numbering rules: the
 * code lists go on from the newest row, while programs and trainers go on from the highest code.
 * Tests that need tables open a TDm in their own TestAppDir and change rows through it; several
 * read the result back through a separate ReaderConnection, so they see what was really written.
 * The birthday test fixes the Clock, which cleanup releases again.
 */
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/core/TSolarLunar.h"
#include "sales/core/CodeNumbering.h"
#include "sales/core/ProgramAttributes.h"
#include "sales/core/ProgramCatalogue.h"
#include "sales/core/Trainers.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QtTest>

using namespace app;
using namespace sales;

namespace {
// Posts a row with exactly the code given, going round the numbering, so that tests can plant
// gaps, codes out of order or a 9999. It returns void because QVERIFY leaves the function with a
// plain return.
void addRow(DataTable *table, const QString &codeField, const QString &code)
{
    QVERIFY(table->append());
    QVERIFY(table->setValue(codeField, code));
    QVERIFY2(table->post(), qPrintable(table->lastError()));
}

// Sorting by No gives the codes in the order the rows were added, not in code order; the expected
// lists rely on this, for example 0005, 0002, 0003.
QStringList codesOnDisk(const ReaderConnection &disk, const QString &table, const QString &field)
{
    QStringList codes;
    for (QSqlQuery q = disk.exec(QString("SELECT %1 FROM %2 ORDER BY No").arg(field, table)); q.next();)
        codes << q.value(0).toString();
    return codes;
}
} // namespace

class TestSalesRules : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this after every test function and data row, including failed ones, so a fixed
    // time cannot leak into the next test.
    void cleanup() { Clock::clearFixed(); }

    void codeAfterReference_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("empty table") << ""
                                     << "0001";
        QTest::newRow("padded") << "0009"
                                << "0010";
        // The reference is read as a number and the result padded to four digits: 12 becomes 13
        // and then 0013.
        QTest::newRow("unpadded reference") << "12"
                                            << "0013";
        QTest::newRow("blanks around") << " 0041 "
                                       << "0042";
        QTest::newRow("last free code") << "9998"
                                        << "9999";
        // 10000 would need a fifth digit, so numbering stops here with an error instead of
        // starting over.
        QTest::newRow("no room past 9999") << "9999"
                                           << "";
        QTest::newRow("not a number") << "A001"
                                      << "";
    }
    void codeAfterReference()
    {
        QFETCH(QString, reference);
        QFETCH(QString, expected);
        QString error;
        QCOMPARE(nextCode(reference, &error), expected);
        // A code and an error exclude each other: the error text is filled exactly when no code
        // comes back.
        QCOMPARE(error.isEmpty(), !expected.isEmpty());
    }

    // The reference is the newest row still there: deleting it frees its code, deleting an older one does
    // not.
    void codeListNumbering()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *list = dm->DbWeek;
        QString error;
        for (const char *value : {"월수금", "화목", "주말"})
            QVERIFY2(addListCode(list, Attribute::Week, value, &error), qPrintable(error));
        ReaderConnection disk(dir.dataDir());
        QCOMPARE(codesOnDisk(disk, "Week", "WeekCode"), QStringList({"0001", "0002", "0003"}));
        QCOMPARE(disk.scalar("SELECT Week FROM Week WHERE WeekCode = '0002'").toString(), "화목");

        // Removing 0003 leaves 0002 as the newest row, so the next code is 0003 again.
        list->last();
        QVERIFY(list->remove());
        QVERIFY(addListCode(list, Attribute::Week, "매일", &error));
        QCOMPARE(codesOnDisk(disk, "Week", "WeekCode"), QStringList({"0001", "0002", "0003"}));

        // Removing 0001 leaves the newest row, 0003, in place, so numbering goes on to 0004 and
        // the gap at the front stays.
        list->first();
        QVERIFY(list->remove());
        QVERIFY(addListCode(list, Attribute::Week, "평일", &error));
        QCOMPARE(codesOnDisk(disk, "Week", "WeekCode"), QStringList({"0002", "0003", "0004"}));
    }

    // Older data need not be in code order: the newest row counts, not the highest code nor the list's order.
    void codeListFollowsNewestRowNotHighest()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // 0005 is posted before 0002, so the newest row holds the lower code. The next code must
        // be 0003; going by the highest would give 0006.
        addRow(dm->DbGubun, "GubunCode", "0005");
        addRow(dm->DbGubun, "GubunCode", "0002");
        // Sorting by code puts 0005 last in the list, so taking the last row shown as the newest
        // would also give 0006.
        QVERIFY(dm->DbGubun->setIndexName("IGubunCode"));
        QString error;
        QVERIFY(addListCode(dm->DbGubun, Attribute::Gubun, "필라테스", &error));
        QCOMPARE(codesOnDisk(ReaderConnection(dir.dataDir()), "Gubun", "GubunCode"),
                 QStringList({"0005", "0002", "0003"}));
    }

    void codeListRefusesBadValues_data()
    {
        QTest::addColumn<int>("attribute");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("reason");
        // The value of the Time list is a number of months that is copied into a program's
        // ProgramTime, so only whole numbers are accepted.
        QTest::newRow("letters in a period") << int(Attribute::Time) << "세달"
                                             << "숫자";
        QTest::newRow("fraction of a month") << int(Attribute::Time) << "1.5"
                                             << "숫자";
        // 21 characters is one more than the limit of 20 that the message names.
        QTest::newRow("name past 20 characters")
            << int(Attribute::Gubun) << QString(21, QChar(u'가')) << "20자";
        QTest::newRow("target past 20 characters") << int(Attribute::Daesang) << QString(21, 'x') << "20자";
    }
    void codeListRefusesBadValues()
    {
        QFETCH(int, attribute);
        QFETCH(QString, value);
        QFETCH(QString, reason);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        const Attribute a = Attribute(attribute);
        // listOf gives the table and fieldsOf its column names, so one test body serves whichever
        // list the data row names.
        DataTable *list = listOf(*dm, a).table;
        const QString table = list->def().name, valueField = fieldsOf(a).value;
        QString error;
        // "1" is valid both as a number of months and as a name, so every list gets one good row,
        // which the refused change below then tries to alter.
        QVERIFY(addListCode(list, a, "1", &error));

        QVERIFY(!addListCode(list, a, value, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        // The refused add must not leave a half-entered row open; back in Browse, the list can be
        // used at once.
        QCOMPARE(list->state(), DataTable::State::Browse);
        ReaderConnection disk(dir.dataDir());
        QCOMPARE(disk.count(table), 1);

        // Cleared so that the message checked next must come from the change and not from the
        // refused add.
        error.clear();
        QVERIFY(!changeListValue(list, a, value, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(list->state(), DataTable::State::Browse);
        QCOMPARE(disk.scalar(QString("SELECT %1 FROM %2").arg(valueField, table)).toString(), "1");

        // Nothing was used up by the refusals.
        QVERIFY(addListCode(list, a, "2", &error));
        QCOMPARE(codesOnDisk(disk, table, fieldsOf(a).code), QStringList({"0001", "0002"}));
    }

    void fullCodeListAddsNothing()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // With 9999 as the newest row no code is left; the add must be refused before a row is
        // opened or written.
        addRow(dm->DbGubun, "GubunCode", "9999");
        QString error;
        QVERIFY(!addListCode(dm->DbGubun, Attribute::Gubun, "요가", &error));
        QVERIFY2(error.contains("9999"), qPrintable(error));
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Gubun"), 1);
        QCOMPARE(dm->DbGubun->state(), DataTable::State::Browse);
    }

    // Highest plus one whatever the order the rows came in, and the catalogue then shows them by code.
    void catalogueNumbersAfterHighestCode()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *programs = dm->DbProgram;
        QString error;
        QVERIFY(appendProgram(programs, &error));
        QCOMPARE(programs->text("ProgramCode"), "0001");
        // appendProgram leaves the new row open for input. Cancelling it keeps the catalogue
        // empty, so 0001 is not used up.
        programs->cancel();

        // The highest code, 0012, is neither the first nor the last added. Going on from the
        // newest row, 0009, would give 0010 instead of 0013.
        for (const char *code : {"0005", "0012", "0002", "0009"})
            addRow(programs, "ProgramCode", code);
        QVERIFY(appendProgram(programs, &error));
        QCOMPARE(programs->text("ProgramCode"), "0013");
        QCOMPARE(programs->number("Pay"), 0.0);
        QVERIFY(programs->post());
        QStringList shown;
        for (programs->first(); !programs->eof(); programs->next())
            shown << programs->text("ProgramCode");
        QCOMPARE(shown, QStringList({"0002", "0005", "0009", "0012", "0013"}));

        // A gap is not filled: with 0009 gone the highest code is still 0013, so the next is 0014.
        programs->locate("ProgramCode", "0009");
        QVERIFY(programs->remove());
        QVERIFY(appendProgram(programs, &error));
        QCOMPARE(programs->text("ProgramCode"), "0014");
        programs->cancel();

        addRow(programs, "ProgramCode", "9999");
        QVERIFY(!appendProgram(programs, &error));
        QVERIFY2(error.contains("9999"), qPrintable(error));
        QCOMPARE(programs->state(), DataTable::State::Browse);
    }

    void pickCopiesCodeAndValue()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QString error;
        QVERIFY(addListCode(dm->DbProgramTime, Attribute::Time, "1", &error));
        QVERIFY(addListCode(dm->DbProgramTime, Attribute::Time, "3", &error));
        QVERIFY(addListCode(dm->DbDaesang, Attribute::Daesang, "성인", &error));
        DataTable *programs = dm->DbProgram;

        QVERIFY(appendProgram(programs, &error));
        QVERIFY(programs->setValue("ProgramName", "헬스 3개월"));
        // A pick copies from the list's current row. 0002 is the second period added, with the
        // value 3, so the program must receive 0002 and 3.
        dm->DbProgramTime->locate("TimeCode", "0002");
        QVERIFY(pickAttribute(programs, Attribute::Time, *dm->DbProgramTime));
        QVERIFY(pickAttribute(programs, Attribute::Daesang, *dm->DbDaesang));
        QVERIFY(
            !pickAttribute(programs, Attribute::Gubun, *dm->DbGubun)); // an empty list has nothing to give
        QVERIFY(programs->post());

        // A program saved without picks still gets a ProgramTime and a Pay of 0, while its codes
        // and names stay empty.
        QVERIFY(appendProgram(programs, &error)); // never picked
        QVERIFY(programs->post());

        ReaderConnection disk(dir.dataDir());
        QSqlQuery q =
            disk.exec("SELECT ProgramCode, TimeCode, ProgramTime, DaesangCode, Daesang, GubunCode, Gubun, "
                      "WeekCode, Week, Pay FROM Program ORDER BY ProgramCode");
        QVERIFY(q.next());
        QCOMPARE(q.value("TimeCode").toString(), "0002");
        QCOMPARE(q.value("ProgramTime").toInt(), 3);
        QCOMPARE(q.value("DaesangCode").toString() + q.value("Daesang").toString(), "0001성인");
        // The failed pick from the empty list must write nothing: both fields are still NULL, not
        // empty texts.
        QVERIFY(q.value("GubunCode").isNull() && q.value("Gubun").isNull());
        QVERIFY(q.next());
        for (const char *field :
             {"GubunCode", "Gubun", "DaesangCode", "Daesang", "TimeCode", "WeekCode", "Week"})
            QVERIFY2(q.value(field).toString().isEmpty(), field);
        QVERIFY(!q.value("ProgramTime").isNull());
        QCOMPARE(q.value("ProgramTime").toInt(), 0);
        QCOMPARE(q.value("Pay").toDouble(), 0.0);
        q.finish(); // an open statement would hold the reader on this snapshot

        // A later change in the list leaves the copies alone.
        dm->DbProgramTime->locate("TimeCode", "0002");
        // The change applies to the current row, hence the locate before it. The list now says 6
        // for 0002, while the program saved earlier keeps its 3.
        QVERIFY(changeListValue(dm->DbProgramTime, Attribute::Time, "6", &error));
        QCOMPARE(disk.scalar("SELECT ProgramTime FROM Program WHERE TimeCode = '0002'").toInt(), 3);
    }

    void trainersNumberAfterHighestCode()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        DataTable *trainers = dm->DbDamdang;
        QString error;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(appendTrainer(trainers, &error));
            QVERIFY(trainers->post());
        }
        QCOMPARE(codesOnDisk(ReaderConnection(dir.dataDir()), "DamDang", "DamdangNo"),
                 QStringList({"0001", "0002", "0003"}));
        // Trainers follow the same rule as programs: without 0002 the highest code is still 0003,
        // so the next is 0004 and the gap remains.
        trainers->locate("DamdangNo", "0002");
        QVERIFY(trainers->remove());
        QVERIFY(appendTrainer(trainers, &error));
        QCOMPARE(trainers->text("DamdangNo"), "0004");
        trainers->cancel();
        QCOMPARE(trainers->indexName(), "IDamdangNo");
    }

    void trainerBirthday_data()
    {
        QTest::addColumn<QString>("birthDay");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // empty: left as it was
        // A solar birthday keeps its month and day and only takes the current year.
        QTest::newRow("solar") << "1990-01-01"
                               << "양"
                               << "2024-01-01";
        QTest::newRow("lunar") << "1985-08-15"
                               << "음"
                               << "2024-09-17";
        // The 15th of the twelfth lunar month of 2024 falls in January 2025. The birthday wanted
        // is the one inside calendar year 2024, so it is counted from the lunar year before and
        // gives 2024-01-25.
        QTest::newRow("lunar, falls in next year") << "1980-12-15"
                                                   << "음"
                                                   << "2024-01-25";
        QTest::newRow("no birth date") << ""
                                       << "양"
                                       << "";
        QTest::newRow("not a date") << "1990-02-30"
                                    << "양"
                                    << "";
        QTest::newRow("no choice") << "1990-01-01"
                                   << ""
                                   << "";
    }
    void trainerBirthday()
    {
        QFETCH(QString, birthDay);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // The expected dates are all in 2024, so the clock is fixed in that year before the call;
        // otherwise the result would change with the day the test runs.
        Clock::setFixed(QDateTime(QDate(2024, 6, 1), QTime(9, 0)));
        TSolarLunar converter(true);
        // When no birthday can be worked out the function returns no value, which value_or turns
        // into the empty text used in the data rows.
        QCOMPARE(trainerYearBirthday(birthDay, kind, converter).value_or(QString()), expected);
    }
};

QTEST_GUILESS_MAIN(TestSalesRules)
#include "test_sales_rules.moc"
