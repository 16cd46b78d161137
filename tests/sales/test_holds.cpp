/*
 * Checks how putting a registration on hold, shortening the hold and cancelling it move the
 * registration's end date and the member's period. openClub sets up one member with one
 * registration, and its number is passed to the hold functions, which work on the named connection
 * and not on the desk's open tables. Today is always passed in, so each outcome depends on fixed
 * dates and not on the clock. After a call the tests read the tables again, because the hold, the
 * registration and the member must change together or not at all.
 */
#include "DeskFixture.h"

#include "app/core/TDm.h"
#include "sales/core/Holds.h"
#include "sales/core/Registrations.h"

#include <QTest>

using namespace app;
using namespace sales;

namespace {

// All the cases are laid out around this day: 2025-03-09 is yesterday, and a registration ending
// 2025-03-31 is still running.
const QDate Today(2025, 3, 10);
const QDateTime Now(Today, QTime(10, 0));

// Member 00001 with one registration from 2025-03-01 to `end`, which makes their period.
qint64 openClub(DeskFixture &desk, const QString &end)
{
    // The member's period is given the same dates as the registration, so that the two agree
    // before any hold is made. The inserts are chained, and if one fails the result is 0, which
    // the callers reject with registration > 0.
    const bool made = desk.open() &&
                      desk.addMember("00001", {{"Name", "홍길동"},
                                               {"StartDate", "2025-03-01"},
                                               {"EndDate", end},
                                               {"StartTime", "00:00"},
                                               {"EndTime", "24:00"},
                                               {"Status", "True"}}) &&
                      desk.insert("Registry", {{"Gono", "00001"},
                                               {"Name", "홍길동"},
                                               {"ProgramName", "헬스 1개월"},
                                               {"StartDate", "2025-03-01"},
                                               {"EndDate", end},
                                               {"StartTime", "00:00"},
                                               {"EndTime", "24:00"}});
    return made ? desk.scalar("SELECT No FROM Registry").toLongLong() : 0;
}

QString registrationEnd(const DeskFixture &desk)
{
    // There is no WHERE, so this relies on openClub having made the only registration.
    return desk.scalar("SELECT EndDate FROM Registry").toString();
}

// "StartDate EndDate Status" of the member.
QString memberPeriod(const DeskFixture &desk)
{
    // Empty dates still leave their separators, so a member without a period gives two spaces and
    // then the status.
    return QStringList{desk.member("StartDate").toString(), desk.member("EndDate").toString(),
                       desk.member("Status").toString()}
        .join(' ');
}

// Reason and staff name are the same for every hold, and holdRecord looks for exactly these in the
// stored row.
bool hold(qint64 registration, const QString &from, const QString &to, double limit, QString *error,
          const QDateTime &now = Now)
{
    return putOnHold(TDm::ConnectionName, registration, {from, to, "출장"}, limit, "김직원", now, error);
}

} // namespace

class TestHolds : public QObject
{
    Q_OBJECT
private slots:
    void daysCount_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("days");
        QTest::newRow("one day") << QDate(2025, 3, 10) << QDate(2025, 3, 10) << 1;
        // Both end days count: 20 to 31 March is 12 days and 1 to 18 April is 18, together 30.
        QTest::newRow("thirty days") << QDate(2025, 3, 20) << QDate(2025, 4, 18) << 30;
        QTest::newRow("over 29 February") << QDate(2024, 2, 28) << QDate(2024, 3, 1) << 3;
        // A period that runs backwards gives 0, not a negative number, and so does an invalid
        // date.
        QTest::newRow("backwards") << QDate(2025, 3, 20) << QDate(2025, 3, 19) << 0;
        QTest::newRow("no date") << QDate() << QDate(2025, 3, 19) << 0;
    }
    void daysCount()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, days);
        QCOMPARE(heldDays(from, to), days);
    }

    // Today is 2025-03-10. A hold moves the registration's end later by its days, and the member's
    // period follows; a refusal says why and changes nothing.
    void putOnHold_data()
    {
        QTest::addColumn<double>("limit");
        QTest::addColumn<QString>("end");         // the registration's end before any hold
        QTest::addColumn<QStringList>("earlier"); // from and to of a hold put first
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal"); // part of the message; empty when the hold is put
        QTest::addColumn<QString>("endAfter");

        const QStringList none;
        const QStringList tenDays{"2025-03-12", "2025-03-21"};
        // The end moves by days, not by a month: 31 March plus 30 days is 30 April.
        QTest::newRow("30 days on 2025-03-31") << 60.0 << "2025-03-31" << none << "2025-03-20"
                                               << "2025-04-18"
                                               << ""
                                               << "2025-04-30";
        QTest::newRow("today only") << 60.0 << "2025-03-31" << none << "2025-03-10"
                                    << "2025-03-10"
                                    << ""
                                    << "2025-04-01";
        // The first hold takes 10 days and moves the end to 10 April. 25 March to 13 April is 20
        // more, which makes exactly 30, so the limit itself is still allowed and the end becomes
        // 30 April.
        QTest::newRow("up to the limit with an earlier hold")
            << 30.0 << "2025-03-31" << tenDays << "2025-03-25"
            << "2025-04-13"
            << ""
            << "2025-04-30";
        // One day longer than the case above, 21 days on top of 10. The end stays at 10 April,
        // where the earlier hold had put it.
        QTest::newRow("over the limit") << 30.0 << "2025-03-31" << tenDays << "2025-03-25"
                                        << "2025-04-14"
                                        << "이미 10일을 홀딩하여 20일이 남았습니다."
                                        << "2025-04-10";
        QTest::newRow("limit 0") << 0.0 << "2025-03-31" << none << "2025-03-20"
                                 << "2025-03-21"
                                 << "홀딩을 사용하지 않도록 설정되어 있습니다."
                                 << "2025-03-31";
        // Sharing a single day, 21 March, is enough to be refused, while the next case starts on
        // the 22nd and is accepted.
        QTest::newRow("overlapping") << 60.0 << "2025-03-31" << tenDays << "2025-03-21"
                                     << "2025-03-30"
                                     << "이미 홀딩된 기간(2025-03-12 ~ 2025-03-21)과 겹칩니다."
                                     << "2025-04-10";
        QTest::newRow("right after another") << 60.0 << "2025-03-31" << tenDays << "2025-03-22"
                                             << "2025-03-23"
                                             << ""
                                             << "2025-04-12";
        // The end was 9 March, one day before today. A registration that has run out cannot be
        // revived by a hold.
        QTest::newRow("registration ended yesterday") << 60.0 << "2025-03-09" << none << "2025-03-10"
                                                      << "2025-03-12"
                                                      << "이미 종료된 등록은"
                                                      << "2025-03-09";
        QTest::newRow("starts yesterday") << 60.0 << "2025-03-31" << none << "2025-03-09"
                                          << "2025-03-12"
                                          << "홀딩 시작일은 오늘 이후로"
                                          << "2025-03-31";
        QTest::newRow("ends before it starts") << 60.0 << "2025-03-31" << none << "2025-03-20"
                                               << "2025-03-19"
                                               << "종료일이 시작일보다 앞설 수 없습니다."
                                               << "2025-03-31";
        // 1 April is one day past the end as it stood before the hold; the days the hold itself
        // would add do not help.
        QTest::newRow("starts after the registration") << 60.0 << "2025-03-31" << none << "2025-04-01"
                                                       << "2025-04-05"
                                                       << "등록 종료일(2025-03-31)보다 늦을"
                                                       << "2025-03-31";
        QTest::newRow("no date") << 60.0 << "2025-03-31" << none << "2025-03-20"
                                 << "4월 5일"
                                 << "홀딩 종료일을 정확히 입력하세요"
                                 << "2025-03-31";
    }
    void putOnHold()
    {
        QFETCH(double, limit);
        QFETCH(QString, end);
        QFETCH(QStringList, earlier);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        QFETCH(QString, endAfter);
        DeskFixture desk;
        const qint64 registration = openClub(desk, end);
        QVERIFY(registration > 0);
        QString error;
        // The earlier hold goes through the same limit, so a data row that has one needs a limit
        // of at least its 10 days.
        if (!earlier.isEmpty())
            QVERIFY2(hold(registration, earlier[0], earlier[1], limit, &error), qPrintable(error));
        // Counted after the earlier hold, so that the check below sees only what the tested call
        // added.
        const int holdsBefore = desk.count("Holding");

        const bool put = hold(registration, from, to, limit, &error);

        QCOMPARE(put, refusal.isEmpty());
        if (!put)
            QVERIFY2(error.contains(refusal), qPrintable(error));
        QCOMPARE(desk.count("Holding"), holdsBefore + (put ? 1 : 0));
        QCOMPARE(registrationEnd(desk), endAfter);
        // The status is expected to be True even where the registration ended yesterday: a refused
        // hold writes nothing, so the member's stored period and status are not worked out afresh.
        QCOMPARE(memberPeriod(desk), "2025-03-01 " + endAfter + " True");
    }

    // The hold keeps the registration, the member, the days, the end before it, who made it and when.
    void holdRecord()
    {
        DeskFixture desk;
        const qint64 registration = openClub(desk, "2025-03-31");
        QVERIFY(registration > 0);
        QString error;
        QVERIFY2(hold(registration, "2025-03-20", "2025-04-18", 60, &error), qPrintable(error));
        QCOMPARE(desk.scalar("SELECT RegistryNo FROM Holding").toLongLong(), registration);
        // One null column would make the whole || result null, so a full match also shows that
        // each of these fields was filled. EndDateBefore must be 2025-03-31, the end before the 30
        // days were added.
        QCOMPARE(desk.column("SELECT Gono || '|' || Name || '|' || ProgramName || '|' || HoldStart || '|' || "
                             "HoldEnd || '|' || HoldDays || '|' || Reason || '|' || EndDateBefore || '|' || "
                             "MadeBy || '|' || MadeAt FROM Holding"),
                 QStringList{"00001|홍길동|헬스 1개월|2025-03-20|2025-04-18|30|출장|2025-03-31|김직원|"
                             "2025-03-10 10:00:00"});
        std::optional<int> used = daysHeld(TDm::ConnectionName, registration, &error);
        // An empty optional becomes -1, so a failed read cannot pass for a number of days.
        QCOMPARE(used.value_or(-1), 30);
    }

    // Shortening gives back days from the end, never those already spent; cancelling gives back all of
    // them. The member's period and status follow each time.
    void shortenThenCancel()
    {
        DeskFixture desk;
        const qint64 registration = openClub(desk, "2025-03-31");
        QVERIFY(registration > 0);
        QString error;
        QVERIFY2(hold(registration, "2025-03-20", "2025-04-18", 60, &error), qPrintable(error));
        const qint64 held = desk.scalar("SELECT No FROM Holding").toLongLong();
        // Today is a parameter because the same hold is shortened on two different days below, and
        // the answer depends on the day.
        const auto shorten = [&](const QString &end, const QDate &today) {
            return shortenHold(TDm::ConnectionName, held, end, today, &error);
        };

        // The same end is no shortening, and 19 March lies before the first day and would leave a
        // hold of no days, which is a matter for cancelHold. An empty date is refused too.
        const QList<std::pair<QString, QString>> refused{
            {"2025-04-18", "홀딩 종료일(2025-04-18)보다 앞선 날로만"},
            {"2025-03-19", "홀딩을 없애려면 홀딩 취소를 하세요."},
            {"", "홀딩 종료일을 정확히 입력하세요"}};
        for (const auto &[end, why] : refused) {
            QVERIFY(!shorten(end, Today));
            QVERIFY2(error.contains(why), qPrintable(error));
        }
        QCOMPARE(registrationEnd(desk), "2025-04-30");

        // 20 March to 8 April is 20 days, so the registration ends 20 days after 31 March, on 20
        // April. The 10 days given up come off the 30 April reached before.
        QVERIFY2(shorten("2025-04-08", Today), qPrintable(error));
        QCOMPARE(desk.column("SELECT HoldStart || ' ' || HoldEnd || ' ' || HoldDays FROM Holding"),
                 QStringList{"2025-03-20 2025-04-08 20"});
        QCOMPARE(registrationEnd(desk), "2025-04-20");
        QCOMPARE(memberPeriod(desk), "2025-03-01 2025-04-20 True");

        // On 5 April the member comes back: the hold can end yesterday, not earlier.
        const QDate back(2025, 4, 5);
        // Ending on 3 April would give back the 4th, a day already spent on hold by 5 April.
        QVERIFY(!shorten("2025-04-03", back));
        QVERIFY2(error.contains("이미 지난 홀딩 일수는"), qPrintable(error));
        QVERIFY2(shorten("2025-04-04", back), qPrintable(error));
        // 20 March to 4 April is 16 days, and 31 March plus 16 is 16 April.
        QCOMPARE(registrationEnd(desk), "2025-04-16");

        // Cancelled on that day, the registration ends where it did, before today.
        QVERIFY2(cancelHold(TDm::ConnectionName, held, back, &error), qPrintable(error));
        QCOMPARE(desk.count("Holding"), 0);
        QCOMPARE(registrationEnd(desk), "2025-03-31");
        // The end is back at 31 March, which lies before 5 April, so no registration is running.
        // The member's dates are emptied and the status becomes False.
        QCOMPARE(memberPeriod(desk), "  False");

        // The hold no longer exists, so a second cancel must fail and must not take its days off
        // the registration again.
        QVERIFY(!cancelHold(TDm::ConnectionName, held, back, &error));
        QCOMPARE(registrationEnd(desk), "2025-03-31");
    }

    // A registration deleted at the desk takes its holds with it.
    void registrationGoesWithItsHolds()
    {
        DeskFixture desk;
        const qint64 registration = openClub(desk, "2025-03-31");
        QVERIFY(registration > 0);
        QString error;
        QVERIFY2(hold(registration, "2025-03-20", "2025-03-29", 60, &error), qPrintable(error));
        // deleteRegistration is given the table and no number, so the cursor must first be moved
        // to the registration that is to go.
        QVERIFY(desk.dm->DbRegistry->moveToKey(registration));
        QVERIFY2(deleteRegistration(desk.dm->DbRegistry, desk.dm->DbGomast, Today, &error),
                 qPrintable(error));
        QCOMPARE(desk.count("Holding"), 0);
    }
};

QTEST_MAIN(TestHolds)
#include "test_holds.moc"
