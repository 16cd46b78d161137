/*
 * Runs a member's registrations through adding, saving, editing and deleting, and checks that the
 * Registry row and the member's own totals, period and status move together. A test seeds members
 * and rows in its own DeskFixture, works on the tables of desk.dm, then reads the stored result
 * back through desk.member, desk.scalar or desk.count. The calls follow a fixed order: the row is
 * put into insert or edit state, its fields are set, and saveRegistration then adds the texts of
 * the boxes. The period cases are written around DeskFixture::Today being 2024-03-15, so moving
 * that day would change their expected results. periodEndDate is tested by itself, without a
 * database.
 */
#include "DeskFixture.h"
#include "app/core/TDm.h"
#include "sales/core/Registrations.h"

#include <QTest>

using namespace app;
using namespace sales;

namespace {
// The order is registration date, start date, end date, start time, end time. All five are valid
// and the period contains 2024-03-15, so a save with these boxes can fail only for a reason the
// test itself brings in.
const RegistrationBoxes March{"2024-03-15", "2024-03-01", "2024-03-31", "06:00", "22:00"};

// A registration of the member shown, typed into the dialog and saved; no program picked, as the desk may.
bool saveNew(DeskFixture &desk, const RegistrationBoxes &boxes, double charged, double owing, QString *error)
{
    // The append has to come first, because it puts the table into insert state for the amounts
    // set below. When the save is refused, the row stays in that state with its amounts, and
    // refusedBoxes checks just that.
    DataTable *registrations = desk.dm->DbRegistry;
    if (!appendRegistration(registrations, *desk.dm->DbGomast, DeskFixture::Today, error))
        return false;
    registrations->setValue("Outpay", charged);
    // Charged, paid and owing are kept consistent: 300000 charged with 100000 owing stores 200000
    // as paid.
    registrations->setValue("InPay", charged - owing);
    registrations->setValue("MiPay", owing);
    return saveRegistration(registrations, desk.dm->DbGomast, boxes, DeskFixture::Today, error);
}
} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data supplies the
// rows for the slot without that ending, which then runs once for each row.
class TestRegistrations : public QObject
{
    Q_OBJECT
private slots:
    void periodEnd_data()
    {
        // The end is the start moved on by the months, held to the last day of a shorter month,
        // and then one day back. 2024-01-31 plus one month is held to 2024-02-29, which gives
        // 2024-02-28; 2024-01-15 goes to 2024-02-15 and gives 2024-02-14.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("end");
        QTest::newRow("one month") << QDate(2024, 1, 15) << 1 << QDate(2024, 2, 14);
        QTest::newRow("31 January, leap year") << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 28);
        QTest::newRow("31 January, common year") << QDate(2023, 1, 31) << 1 << QDate(2023, 2, 27);
        QTest::newRow("three months") << QDate(2024, 3, 1) << 3 << QDate(2024, 5, 31);
        // With zero months only the step back is left, so the end is the day before the start:
        // 2024-03-01 gives 2024-02-29.
        QTest::newRow("no months") << QDate(2024, 3, 1) << 0 << QDate(2024, 2, 29);
        QTest::newRow("29 February, a year") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 27);
        QTest::newRow("31 August into September") << QDate(2024, 8, 31) << 1 << QDate(2024, 9, 29);
        QTest::newRow("across the year") << QDate(2024, 12, 31) << 2 << QDate(2025, 2, 27);
        QTest::newRow("a whole year") << QDate(2024, 1, 1) << 12 << QDate(2024, 12, 31);
    }
    void periodEnd()
    {
        QFETCH(QDate, start);
        QFETCH(int, months);
        QFETCH(QDate, end);
        QCOMPARE(periodEndDate(start, months), end);
    }

    // The program's fields and price are copied, the boxes' texts stored as dates and HH:MM, the member
    // given the period and what was charged and left owing.
    void newRegistrationFromAProgram()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // The member starts with amounts above zero so that the save can be seen to add to them
        // rather than replace them: 10000 + 300000 = 310000 and 5000 + 100000 = 105000.
        QVERIFY(desk.addMember("00001", {{"OutPay", 10000}, {"MiPay", 5000}}));
        QVERIFY(desk.insert("Program", {{"ProgramCode", "0003"},
                                        {"ProgramName", "헬스 3개월"},
                                        {"GubunCode", "0001"},
                                        {"Gubun", "헬스"},
                                        {"WeekCode", "0002"},
                                        {"Week", "매일"},
                                        {"TimeCode", "0004"},
                                        {"ProgramTime", 3},
                                        {"DaesangCode", "0001"},
                                        {"Daesang", "성인"},
                                        {"Pay", 300000}}));
        QVERIFY(desk.insert("DamDang", {{"DamdangNo", "0002"}, {"DamdangName", "김코치"}}));
        TDm *dm = desk.dm;
        QString error;
        // The new row takes its member from DbGomast and starts with the defaults checked next, a
        // start time of 00:00 and cash as the way of paying.
        QVERIFY(appendRegistration(dm->DbRegistry, *dm->DbGomast, DeskFixture::Today, &error));
        QCOMPARE(dm->DbRegistry->text("StartTime"), "00:00");
        QCOMPARE(dm->DbRegistry->text("PayGubun"), "현금");
        // Both picks read the current row of the table passed in, here the single row inserted
        // above, and write into the row still being added.
        QVERIFY(pickProgram(dm->DbRegistry, *dm->DbProgram));
        QVERIFY(pickTrainer(dm->DbRegistry, *dm->DbDamdang));
        QCOMPARE(dm->DbRegistry->number("InPay"), 300000.0);
        // Only the paid and owing amounts are split by hand. Outpay is not set in this test, yet
        // 300000, the program's Pay, is what gets stored.
        QVERIFY(dm->DbRegistry->setValue("InPay", 200000));
        QVERIFY(dm->DbRegistry->setValue("MiPay", 100000));
        // ProgramTime is the program's length in months. Three months from 2024-03-02 is
        // 2024-06-02, and a day less is 2024-06-01.
        const QDate end = periodEndDate(QDate(2024, 3, 2), dm->DbRegistry->value("ProgramTime").toInt());
        // The leading blank in the registration date and the one-digit hour are deliberate: both
        // are accepted, and the row must hold 2024-03-14 and 09:00.
        QVERIFY2(saveRegistration(dm->DbRegistry, dm->DbGomast,
                                  {" 2024-03-14", "2024-03-02", end.toString("yyyy-MM-dd"), "9:00", "21:30"},
                                  DeskFixture::Today, &error),
                 qPrintable(error));

        // All fields are joined into one text, so a single comparison covers them. In SQL a NULL
        // in such a chain makes the whole result NULL, so a field left unset fails the test too.
        QCOMPARE(
            desk.scalar("SELECT GDate || ' ' || GMonth || ' ' || ProgramName || ' ' || Gubun || ' ' || "
                        "ProgramTime || ' ' || Daesang || ' ' || DamdangName || ' ' || StartDate || ' ' || "
                        "EndDate || ' ' || StartTime || ' ' || EndTime || ' ' || CAST(Outpay AS INTEGER) || "
                        "' ' || "
                        "CAST(MiPay AS INTEGER) "
                        "FROM Registry")
                .toString(),
            "2024-03-14 2024-03 헬스 3개월 헬스 3 성인 김코치 2024-03-02 2024-06-01 09:00 21:30 300000 "
            "100000");
        QCOMPARE(desk.member("StartDate").toString(), "2024-03-02");
        QCOMPARE(desk.member("EndDate").toString(), "2024-06-01");
        QCOMPARE(desk.member("Status").toString(), "True");
        QCOMPARE(desk.member("OutPay").toDouble(), 310000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 105000.0);
        // The desk shows it without being asked.
        QCOMPARE(dm->DbRegistry->state(), DataTable::State::Browse);
        // The tables already open must show the new row and the member's new totals after the
        // save, with no reload by the caller.
        QCOMPARE(dm->DbRegistry->recordCount(), 1);
        QCOMPARE(dm->DbGomast->number("OutPay"), 310000.0);
        QCOMPARE(dm->DbGomast->text("EndDate"), "2024-06-01");
    }

    // Only registrations still running on the day count: one that ended yesterday is kept out, one
    // starting tomorrow counts but does not admit yet. Taken over every running registration, hours too.
    void memberPeriodFromRunningRegistrations_data()
    {
        QTest::addColumn<QStringList>("existing"); // start, end, start time, end time of each
        QTest::addColumn<QStringList>("saved");
        QTest::addColumn<QStringList>("member"); // StartDate, EndDate, StartTime, EndTime, Status
        // With no running registration left, the member's dates and hours are emptied and Status
        // is False, although the registration itself is saved.
        QTest::newRow("ended yesterday")
            << QStringList() << QStringList{"2024-02-15", "2024-03-14", "06:00", "22:00"}
            << QStringList{"", "", "", "", "False"};
        // The last day is included: an end of 2024-03-15 still counts on 2024-03-15 and still
        // admits.
        QTest::newRow("ends today") << QStringList()
                                    << QStringList{"2024-02-15", "2024-03-15", "06:00", "22:00"}
                                    << QStringList{"2024-02-15", "2024-03-15", "06:00", "22:00", "True"};
        QTest::newRow("starts tomorrow")
            << QStringList() << QStringList{"2024-03-16", "2024-04-15", "06:00", "22:00"}
            << QStringList{"2024-03-16", "2024-04-15", "06:00", "22:00", "False"};
        QTest::newRow("starts today")
            << QStringList() << QStringList{"2024-03-15", "2024-04-14", "06:00", "22:00"}
            << QStringList{"2024-03-15", "2024-04-14", "06:00", "22:00", "True"};
        // Each limit is chosen separately: the earliest start and latest end of the dates, and
        // likewise of the hours. 05:30 to 12:00 and 09:00 to 24:00 together give 05:30 to 24:00,
        // limits that come from two different rows.
        QTest::newRow("two running, widest hours")
            << QStringList{"2024-01-01", "2024-03-20", "05:30", "12:00"}
            << QStringList{"2024-03-10", "2024-06-09", "09:00", "24:00"}
            << QStringList{"2024-01-01", "2024-06-09", "05:30", "24:00", "True"};
        QTest::newRow("an ended one is left out")
            << QStringList{"2023-01-01", "2023-12-31", "00:00", "24:00"}
            << QStringList{"2024-03-16", "2024-04-15", "06:00", "22:00"}
            << QStringList{"2024-03-16", "2024-04-15", "06:00", "22:00", "False"};
        // The optional fifth entry is the member the existing row belongs to. That row runs all
        // year, so the period would come out filled if the search were not limited to the member
        // being saved.
        QTest::newRow("another member's are left out")
            << QStringList{"2024-01-01", "2024-12-31", "00:00", "24:00", "00002"}
            << QStringList{"2024-02-15", "2024-03-14", "06:00", "22:00"}
            << QStringList{"", "", "", "", "False"};
    }
    void memberPeriodFromRunningRegistrations()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, saved);
        QFETCH(QStringList, member);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00002"));
        QVERIFY(desk.addMember("00001"));
        // QStringList::value returns its second argument when the index is out of range, so rows
        // with only four entries belong to member 00001.
        if (!existing.isEmpty())
            QVERIFY(desk.insert("Registry", {{"Gono", existing.value(4, "00001")},
                                             {"StartDate", existing[0]},
                                             {"EndDate", existing[1]},
                                             {"StartTime", existing[2]},
                                             {"EndTime", existing[3]}}));
        QString error;
        QVERIFY2(saveNew(desk, {"2024-03-15", saved[0], saved[1], saved[2], saved[3]}, 0, 0, &error),
                 qPrintable(error));
        // The texts are gathered in the order of the member column. toString turns a NULL into an
        // empty text, so the empty expectations accept either.
        QStringList stored;
        for (const char *field : {"StartDate", "EndDate", "StartTime", "EndTime", "Status"})
            stored << desk.member(field).toString();
        QCOMPARE(stored, member);
    }

    // The member's totals change by the difference from what the row held, and what it held is what is
    // stored when the save happens, even when another desk changed it after this dialog opened.
    void editChangesTotalsByTheDifference()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // The totals hold more than this one registration: 200000 of the charge and 50000 of the
        // debt come from elsewhere and must survive the edits.
        QVERIFY(desk.addMember("00001", {{"OutPay", 500000}, {"MiPay", 150000}}));
        QVERIFY(desk.insert("Registry", {{"Gono", "00001"},
                                         {"Outpay", 300000},
                                         {"InPay", 200000},
                                         {"MiPay", 100000},
                                         {"StartDate", "2024-03-01"},
                                         {"EndDate", "2024-05-31"},
                                         {"StartTime", "00:00"},
                                         {"EndTime", "24:00"}}));
        TDm *dm = desk.dm;
        QString error;
        QVERIFY(dm->DbRegistry->edit());
        QVERIFY(dm->DbRegistry->setValue("Outpay", 250000));
        QVERIFY(dm->DbRegistry->setValue("MiPay", 0));
        const RegistrationBoxes boxes{"2024-03-01", "2024-03-01", "2024-05-31", "00:00", "24:00"};
        // The old amounts are taken off and the new ones put on: 500000 - 300000 + 250000 =
        // 450000, and 150000 - 100000 + 0 = 50000.
        QVERIFY2(saveRegistration(dm->DbRegistry, dm->DbGomast, boxes, DeskFixture::Today, &error),
                 qPrintable(error));
        QCOMPARE(desk.member("OutPay").toDouble(), 450000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 50000.0);
        QCOMPARE(desk.count("Registry"), 1);

        // The second edit opens while the row holds 250000. That figure is out of date by the time
        // of the save, which is the situation being tested.
        QVERIFY(dm->DbRegistry->edit());
        QVERIFY(dm->DbRegistry->setValue("Outpay", 280000));
        // Meanwhile another desk raises the charge to 260000 and the member's total with it.
        desk.otherDesk("UPDATE Registry SET Outpay = 260000");
        desk.otherDesk("UPDATE Gomast SET OutPay = OutPay + 10000");
        // The save must take off the 260000 now stored: 460000 - 260000 + 280000 = 480000. Using
        // the 250000 seen when the edit began would give 490000 and count the other desk's 10000
        // twice.
        QVERIFY2(saveRegistration(dm->DbRegistry, dm->DbGomast, boxes, DeskFixture::Today, &error),
                 qPrintable(error));
        QCOMPARE(desk.member("OutPay").toDouble(), 480000.0); // 200000 elsewhere + 280000 here
    }

    void refusedBoxes_data()
    {
        // The number is an index into the texts array in refusedBoxes, so the order there and the
        // numbers here have to change together.
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // The text has the right shape but names a day that does not exist, so checking the
        // pattern alone would not refuse it.
        QTest::newRow("start date") << 1 << "2024-02-30"
                                    << "기간시작일을 정확히 입력하세요";
        QTest::newRow("start date empty") << 1 << "    -  -  "
                                          << "기간시작일을 정확히 입력하세요";
        // Dates need two-digit months and days, unlike hours, where 9:00 is accepted.
        QTest::newRow("end date") << 2 << "2024-3-1"
                                  << "기간만료일를 정확히 입력하세요";
        QTest::newRow("registration date") << 0 << "2024-13-01"
                                           << "등록일을 정확히 입력하세요";
        // 24:00 is the latest time allowed and is valid as an end of day; 24:30 lies past it.
        QTest::newRow("start time past 24:00") << 3 << "24:30"
                                               << "'이용시간 시작' 항목에는 00:00부터 24:00 사이의 시각을";
        QTest::newRow("start time minutes") << 3 << "9:5"
                                            << "'이용시간 시작' 항목에는";
        QTest::newRow("end time empty") << 4 << "  :  "
                                        << "'이용시간 종료' 항목에는";
        QTest::newRow("end time letters") << 4 << "ab:cd"
                                          << "'이용시간 종료' 항목에는";
    }
    void refusedBoxes()
    {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001"));
        // Only one box of a valid set is spoiled, so the refusal and its message must come from
        // that box.
        RegistrationBoxes boxes = March;
        QString *texts[] = {&boxes.registrationDate, &boxes.startDate, &boxes.endDate, &boxes.startTime,
                            &boxes.endTime};
        *texts[box] = text;
        QString error;
        QVERIFY(!saveNew(desk, boxes, 300000, 100000, &error));
        // Only the beginning is compared, since the expected texts for the times give just the
        // first part of the message.
        QVERIFY2(error.startsWith(message), qPrintable(error));
        QCOMPARE(desk.count("Registry"), 0);
        QCOMPARE(desk.member("OutPay").toDouble(), 0.0);
        // A refusal must not throw the operator's input away: the row is still being added and
        // keeps its amounts, while the file has neither the registration nor any change to the
        // member.
        QCOMPARE(desk.dm->DbRegistry->state(), DataTable::State::Insert);
        QCOMPARE(desk.dm->DbRegistry->number("MiPay"), 100000.0);
    }

    // A failure at the last step (here the member refuses the change) leaves the file as it was and the
    // row as the operator typed it; the dialog can then save it.
    void failedSaveLeavesNothing_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("new") << true;
        QTest::newRow("edit") << false;
    }
    void failedSaveLeavesNothing()
    {
        QFETCH(bool, adding);
        DeskFixture desk;
        QVERIFY(desk.open());
        // The member's totals equal the one stored registration and no EndDate is given, so any
        // part of the failed save reaching the member would show in the checks below.
        QVERIFY(desk.addMember("00001", {{"OutPay", 300000}, {"MiPay", 100000}}));
        QVERIFY(desk.insert("Registry", {{"Gono", "00001"},
                                         {"ProgramName", "요가"},
                                         {"Outpay", 300000},
                                         {"MiPay", 100000},
                                         {"StartDate", "2024-03-01"},
                                         {"EndDate", "2024-03-31"}}));
        DataTable *registrations = desk.dm->DbRegistry;
        QString error;
        if (adding)
            QVERIFY(appendRegistration(registrations, *desk.dm->DbGomast, DeskFixture::Today, &error));
        else
            QVERIFY(registrations->edit());
        QVERIFY(registrations->setValue("ProgramName", "필라테스"));
        QVERIFY(registrations->setValue("Outpay", 250000));
        QVERIFY(registrations->setValue("MiPay", 0));
        // The refusal is switched on only after the row has been opened and filled. The boxes are
        // valid, so the save gets as far as changing the member and fails there.
        QVERIFY(desk.refuseMemberChanges(true));

        QVERIFY(!saveRegistration(registrations, desk.dm->DbGomast, March, DeskFixture::Today, &error));
        QVERIFY2(error.contains("refused"), qPrintable(error));
        // The query returns every row, so the one-entry list proves both that the old row kept its
        // values and that no second row was added.
        QCOMPARE(desk.column("SELECT ProgramName || ' ' || CAST(Outpay AS INTEGER) FROM Registry"),
                 QStringList{"요가 300000"});
        QCOMPARE(desk.member("OutPay").toDouble(), 300000.0);
        QVERIFY(desk.member("EndDate").isNull());
        QCOMPARE(registrations->state(), adding ? DataTable::State::Insert : DataTable::State::Edit);
        QCOMPARE(registrations->text("ProgramName"), "필라테스");
        QCOMPARE(registrations->number("Outpay"), 250000.0);
        // The row still being added is not counted: the table reports one record in both cases.
        QCOMPARE(registrations->recordCount(), 1);

        QVERIFY(desk.refuseMemberChanges(false));
        // The same row is saved again without retyping. Adding gives 300000 + 250000 = 550000;
        // editing gives 300000 - 300000 + 250000 = 250000, so the failed attempt has left no trace
        // in the totals.
        QVERIFY2(saveRegistration(registrations, desk.dm->DbGomast, March, DeskFixture::Today, &error),
                 qPrintable(error));
        QCOMPARE(desk.count("Registry"), adding ? 2 : 1);
        QCOMPARE(desk.member("OutPay").toDouble(), adding ? 550000.0 : 250000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), adding ? 100000.0 : 0.0);
    }

    // After a delete the member's amounts lose the registration's, and the status follows the class.
    void deleteSetsStatusByClass_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("jancount");
        QTest::addColumn<QStringList>("left");   // start and end of a registration that stays
        QTest::addColumn<QStringList>("member"); // StartDate, EndDate, Status afterwards
        const QStringList none;
        // These are the values the member is seeded with. "Before" is not a status that any of the
        // other classes ends up with, so finding it again shows that the delete left the status
        // alone.
        const QStringList before{"2020-01-01", "2020-12-31", "Before"};
        QTest::newRow("general") << "일반회원" << 0.0 << none
                                 << QStringList{"2020-01-01", "2020-12-31", "Anyall"};
        // For this class the dates are worked out again from the registrations that remain and
        // still run; with none left they are emptied and Status is False.
        QTest::newRow("period, the only one") << "기간회원" << 0.0 << none << QStringList{"", "", "False"};
        QTest::newRow("period, another running")
            << "기간회원" << 0.0 << QStringList{"2024-03-10", "2024-06-30"}
            << QStringList{"2024-03-10", "2024-06-30", "True"};
        QTest::newRow("period, one from tomorrow")
            << "기간회원" << 0.0 << QStringList{"2024-03-16", "2024-06-30"}
            << QStringList{"2024-03-16", "2024-06-30", "False"};
        QTest::newRow("period, one ended yesterday")
            << "기간회원" << 0.0 << QStringList{"2024-01-01", "2024-03-14"} << QStringList{"", "", "False"};
        // For this class Status depends on Jancount alone: 3 gives True, while 0 and -2 give
        // False. The dates stay as they were.
        QTest::newRow("coupon with uses")
            << "쿠폰회원" << 3.0 << none << QStringList{"2020-01-01", "2020-12-31", "True"};
        QTest::newRow("coupon without")
            << "쿠폰회원" << 0.0 << none << QStringList{"2020-01-01", "2020-12-31", "False"};
        QTest::newRow("coupon below zero")
            << "쿠폰회원" << -2.0 << none << QStringList{"2020-01-01", "2020-12-31", "False"};
        QTest::newRow("another class") << "VIP" << 5.0 << none << before;
    }
    void deleteSetsStatusByClass()
    {
        QFETCH(QString, kind);
        QFETCH(double, jancount);
        QFETCH(QStringList, left);
        QFETCH(QStringList, member);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"Gubun", kind},
                                         {"Jancount", jancount},
                                         {"Status", "Before"},
                                         {"StartDate", "2020-01-01"},
                                         {"EndDate", "2020-12-31"},
                                         {"StartTime", "07:00"},
                                         {"EndTime", "20:00"},
                                         {"OutPay", 400000},
                                         {"MiPay", 120000}}));
        // The member's 400000 and 120000 are seeded whether or not this row exists. The expected
        // 100000 and 20000 are the same in both cases, so the delete must subtract the row's
        // amounts and not sum up the rows that are left.
        if (!left.isEmpty())
            QVERIFY(desk.insert("Registry", {{"Gono", "00001"},
                                             {"GDate", "2024-01-01"},
                                             {"StartDate", left[0]},
                                             {"EndDate", left[1]},
                                             {"Outpay", 100000},
                                             {"MiPay", 20000}}));
        QVERIFY(desk.insert("Registry", {{"Gono", "00001"},
                                         {"GDate", "2024-03-01"},
                                         {"StartDate", "2024-03-01"},
                                         {"EndDate", "2024-03-31"},
                                         {"Outpay", 300000},
                                         {"MiPay", 100000}}));
        DataTable *registrations = desk.dm->DbRegistry;
        // The delete works on the table's current row, so the right one is found first; only the
        // row to be deleted has an Outpay of 300000.
        QVERIFY(registrations->locate("Outpay", 300000));
        QString error;
        QVERIFY2(deleteRegistration(registrations, desk.dm->DbGomast, DeskFixture::Today, &error),
                 qPrintable(error));
        QCOMPARE(desk.count("Registry"), left.isEmpty() ? 0 : 1);
        QCOMPARE(desk.member("OutPay").toDouble(), 100000.0);
        QCOMPARE(desk.member("MiPay").toDouble(), 20000.0);
        QCOMPARE(QStringList({desk.member("StartDate").toString(), desk.member("EndDate").toString(),
                              desk.member("Status").toString()}),
                 member);
        // A delete leaves the member's hours alone, even where the dates are worked out again; a
        // save sets both.
        QCOMPARE(desk.member("StartTime").toString() + desk.member("EndTime").toString(), "07:0020:00");
        QCOMPARE(registrations->recordCount(), left.isEmpty() ? 0 : 1);
        QCOMPARE(desk.dm->DbGomast->number("OutPay"), 100000.0);
    }

    void failedDeleteLeavesNothing()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"OutPay", 300000}, {"MiPay", 100000}}));
        QVERIFY(desk.insert("Registry", {{"Gono", "00001"}, {"Outpay", 300000}, {"MiPay", 100000}}));
        // The member refuses the change, so the delete must fail as a whole: the row stays in the
        // file and in the open table, and the totals keep its amounts.
        QVERIFY(desk.refuseMemberChanges(true));
        QString error;
        QVERIFY(!deleteRegistration(desk.dm->DbRegistry, desk.dm->DbGomast, DeskFixture::Today, &error));
        QCOMPARE(desk.count("Registry"), 1);
        QCOMPARE(desk.member("OutPay").toDouble(), 300000.0);
        QCOMPARE(desk.dm->DbRegistry->recordCount(), 1);
        QCOMPARE(desk.dm->DbRegistry->number("Outpay"), 300000.0);
    }
};

// Supplies a main() with a QCoreApplication and no GUI. The .moc include after it is needed
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRegistrations)
#include "test_registrations.moc"
