/*
 * Checks that member totals and catalogue codes come out right when two desks write at once. act()
 * carries out one money action and addNamed() one new catalogue row, both on the fixture's data
 * module, while a ConcurrentDesk runs given SQL in a transaction of its own. The concurrent tests
 * prepare their rows, start the other desk, act, and call finish() before they judge the outcome.
 * What was stored is then read through the fixture's second connection, not from the desk's
 * tables.
 */
#include "DeskFixture.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "sales/core/Coupons.h"
#include "sales/core/Goods.h"
#include "sales/core/Payments.h"
#include "sales/core/ProgramAttributes.h"
#include "sales/core/ProgramCatalogue.h"
#include "sales/core/Registrations.h"
#include "sales/core/Tickets.h"
#include "sales/core/Trainers.h"
#include "tests/support/ConcurrentDesk.h"
#include "tests/support/Refusal.h"

#include <QTest>

using namespace app;
using namespace sales;

namespace {

// Another desk registering the same member for April to June at the same moment.
const QStringList OtherRegistration{
    "INSERT INTO Registry (Gono, GDate, StartDate, EndDate, StartTime, EndTime, Outpay, InPay, MiPay) VALUES "
    "('00001', '2024-03-15', '2024-04-01', '2024-06-30', '06:00', '22:00', 50000, 40000, 10000)",
    "UPDATE Gomast SET OutPay = OutPay + 50000, MiPay = MiPay + 10000, StartDate = '2024-04-01', "
    "EndDate = '2024-06-30' WHERE Gono = '00001'"};

// Chosen by the data rows of the totals test; act() has a branch for each value.
enum class DeskMoney
{
    Registration,
    GoodsSale,
    Payment,
    CouponSale,
};

// Appends a row, fills it and saves it, stopping at the first step that returns false. It needs
// the member to be the current Gomast row, which addMember leaves it as. The text in error comes
// from the append and save functions; setValue does not get it.
bool act(DeskFixture &desk, DeskMoney action, QString *error)
{
    TDm *dm = desk.dm;
    const QString today = DateText(DeskFixture::Today);
    switch (action) {
    case DeskMoney::Registration: {
        DataTable *rows = dm->DbRegistry;
        // The period is March, while the other desk registers April to June, so the member's dates
        // show whether both registrations were counted.
        return appendRegistration(rows, *dm->DbGomast, DeskFixture::Today, error) &&
               rows->setValue("Outpay", 300000) && rows->setValue("InPay", 200000) &&
               rows->setValue("MiPay", 100000) &&
               saveRegistration(rows, dm->DbGomast, {today, "2024-03-01", "2024-03-31", "06:00", "22:00"},
                                DeskFixture::Today, error);
    }
    case DeskMoney::GoodsSale: {
        DataTable *rows = dm->DbInout;
        // The sale needs a current goods row. The test's one costs 4000, which the 3000 paid and
        // 1000 owing below add up to; OutPay is left to the sales functions.
        dm->DbSangMast->first();
        return appendGoodsSale(rows, *dm->DbGomast, error) && pickGoods(rows, *dm->DbSangMast) &&
               rows->setValue("InPay", 3000) && rows->setValue("MiPay", 1000) &&
               saveGoodsSale(rows, dm->DbGomast, today, DeskFixture::Now, error);
    }
    case DeskMoney::Payment: {
        DataTable *rows = dm->DbInout;
        return appendPayment(rows, *dm->DbGomast, error) && rows->setValue("InPay", 30000) &&
               savePayment(rows, dm->DbGomast, today, DeskFixture::Now, error);
    }
    case DeskMoney::CouponSale: {
        DataTable *rows = dm->DbInout3;
        return appendCouponSale(rows, *dm->DbGomast, error) && rows->setValue("OutPay", 70000) &&
               rows->setValue("Cnt", 10) &&
               saveCouponSale(rows, dm->DbGomast, today, DeskFixture::Now, error);
    }
    }
    return false;
}

// Joins the stored values into one text, so a mismatch shows all of them at once. QString::number
// keeps six significant digits: 350000 stays as it is, but 1000000 would read 1e+06, so the
// amounts in these tests have to stay below a million.
QString memberTotals(const DeskFixture &desk)
{
    QStringList totals;
    for (const char *field : {"OutPay", "MiPay", "BonusJanPay", "Jancount"})
        totals << QString::number(desk.member(field).toDouble());
    for (const char *field : {"StartDate", "EndDate"})
        totals << desk.member(field).toString();
    return totals.join('|');
}

// How each catalogue numbers and saves a new row, as its entry form does.
enum class Catalogue
{
    Programs,
    Goods,
    Trainers,
    TicketKinds,
    ProgramKinds, // a code list of the program screens
};

// Names the table and columns for plain SQL, so that one test body serves all the catalogues.
struct CatalogueRows
{
    QString table;
    QString codeField;
    QString nameField;
};

CatalogueRows rowsOf(Catalogue catalogue)
{
    switch (catalogue) {
    case Catalogue::Programs: return {"Program", "ProgramCode", "ProgramName"};
    case Catalogue::Goods: return {"SangMast", "SangCode", "SangPumName"};
    case Catalogue::Trainers: return {"DamDang", "DamdangNo", "DamdangName"};
    case Catalogue::TicketKinds: return {"Program2", "ProgramCode", "ProgramName"};
    case Catalogue::ProgramKinds: return {"Gubun", "GubunCode", "Gubun"};
    }
    // Reached only by a value outside the enum, as the switch has a case for each name.
    return {};
}

// Numbers a new row named `name`, then saves it; the two steps are apart in an entry form.
bool addNamed(TDm *dm, Catalogue catalogue, const QString &name, const std::function<void()> &meanwhile,
              QString *error)
{
    const QString nameField = rowsOf(catalogue).nameField;
    // The auto parameters let one lambda take the differently typed append and save functions of
    // each catalogue. A failed append returns before meanwhile is called, so the other desk is
    // then never started.
    const auto numberAndSave = [&](DataTable *table, auto append, auto save) {
        if (!append(table, error))
            return false;
        table->setValue(nameField, name);
        // Runs after this desk has its number and before it saves, so the other desk can take the
        // same code in between.
        meanwhile();
        return save(table, error);
    };
    switch (catalogue) {
    case Catalogue::Programs: return numberAndSave(dm->DbProgram, appendProgram, saveProgram);
    case Catalogue::Goods: return numberAndSave(dm->DbSangMast, appendGoods, saveGoods);
    case Catalogue::Trainers: return numberAndSave(dm->DbDamdang, appendTrainer, saveTrainer);
    case Catalogue::TicketKinds: return numberAndSave(dm->DbTicket, appendTicketKind, saveTicketKind);
    // addListCode numbers and saves in one call and leaves no gap to step into, so the other desk
    // starts just before it.
    case Catalogue::ProgramKinds: meanwhile(); return addListCode(dm->DbGubun, Attribute::Gubun, name, error);
    }
    return false;
}

} // namespace

// Two desks acting on the same member or catalogue at the same moment, each on its own connection: the
// test's desk runs its action while the other desk's transaction is open, waits for it, and then counts
// with what the other desk wrote.
class TestConcurrentDesks : public QObject
{
    Q_OBJECT
private slots:
    void bothCountInTheMembersTotals_data()
    {
        // Expected totals are the other desk's 50000|10000 plus this desk's own amounts. For the
        // registration that is 50000 + 300000 and 10000 + 100000, with the earlier start and the
        // later end of the two periods.
        QTest::addColumn<DeskMoney>("action");
        QTest::addColumn<QString>("totals"); // OutPay|MiPay|BonusJanPay|Jancount|StartDate|EndDate
        // The registration's period is taken over both desks' registrations.
        QTest::newRow("registration") << DeskMoney::Registration << "350000|110000|0|0|2024-03-01|2024-06-30";
        // 50000 + 4000 sold and 10000 + 1000 owing; the 150 points are 5 percent of the 3000 paid.
        QTest::newRow("goods sale") << DeskMoney::GoodsSale << "54000|11000|150|0|2024-04-01|2024-06-30";
        // Paying 30000 against the other desk's 10000 gives -20000: MiPay may go below zero, and
        // OutPay does not change.
        QTest::newRow("payment") << DeskMoney::Payment << "50000|-20000|0|0|2024-04-01|2024-06-30";
        // 50000 + 70000, and the 10 coupons go to Jancount; nothing is added to what is owed.
        QTest::newRow("coupon sale") << DeskMoney::CouponSale << "120000|10000|0|10|2024-04-01|2024-06-30";
    }
    void bothCountInTheMembersTotals()
    {
        QFETCH(DeskMoney, action);
        QFETCH(QString, totals);
        DeskFixture desk;
        QVERIFY(desk.open());
        // The member must be in the file before the other desk starts, because its UPDATE looks
        // for 00001, and an update that finds no row changes nothing without an error.
        QVERIFY(desk.addMember("00001"));
        QVERIFY(desk.insert("SangMast", {{"SangCode", "0001"}, {"SangPumName", "생수"}, {"Pay", 4000}}));
        // The CashRate of 5 is what the goods sale's 150 points rest on.
        desk.otherDesk("UPDATE Setup SET CashRate = 5, CreditRate = 2");

        ConcurrentDesk other(OtherRegistration);
        QVERIFY(other.start());
        QString error;
        const bool done = act(desk, action, &error);
        // Comes before the checks on this desk's result, so a failure of the other desk is
        // reported as such and not as wrong totals.
        QVERIFY(other.finish());
        QVERIFY2(done, qPrintable(error));
        QCOMPARE(memberTotals(desk), totals);
        QCOMPARE(desk.dm->DbGomast->text("EndDate"), "2024-06-30"); // and the desk shows it
    }

    void aRowDeletedAtTwoDesksCountsOnce_data()
    {
        // The member starts at 50000|20000|10. Where the registration's 50000 and 20000 come off
        // once, 0|0|10 is left; taken off at both desks they would leave -50000|-20000|10.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("otherDesksChange");
        QTest::addColumn<QString>("totals"); // OutPay|MiPay|Jancount
        QTest::newRow("registration") << "Registry" << QVariantMap{{"Outpay", 50000}, {"MiPay", 20000}}
                                      << "OutPay = OutPay - 50000, MiPay = MiPay - 20000"
                                      << "0|0|10";
        QTest::newRow("goods sale") << "Inout"
                                    << QVariantMap{{"Gjong", "매출"}, {"OutPay", 50000}, {"MiPay", 20000}}
                                    << "OutPay = OutPay - 50000, MiPay = MiPay - 20000"
                                    << "0|0|10";
        // The coupon sale carries no MiPay, so the 20000 owed stays, while Jancount goes from 10
        // to 0.
        QTest::newRow("coupon sale")
            << "Inout3" << QVariantMap{{"OutPay", 50000}, {"Cnt", 10}}
            << "OutPay = OutPay - 50000, Outcount = Outcount - 10, Jancount = Jancount - 10"
            << "0|20000|0";
    }
    // Both desks delete the same row: the second waits, finds it gone and takes nothing off twice.
    void aRowDeletedAtTwoDesksCountsOnce()
    {
        QFETCH(QString, table);
        QFETCH(QVariantMap, row);
        QFETCH(QString, otherDesksChange);
        QFETCH(QString, totals);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001",
                               {{"OutPay", 50000}, {"MiPay", 20000}, {"Outcount", 10}, {"Jancount", 10}}));
        // The data rows leave the number out, so it is added here to tie the row to the member
        // made above.
        row.insert("Gono", "00001");
        QVERIFY(desk.insert(table, row));
        // Neither statement has a WHERE: the test has put in one member and one row, and those are
        // what it means to change.
        ConcurrentDesk other({"DELETE FROM " + table, "UPDATE Gomast SET " + otherDesksChange});
        QVERIFY(other.start());
        TDm *dm = desk.dm;
        QString error;
        // The desk's tables were refreshed before the other desk started, so they still show the
        // row that is about to vanish.
        const bool deleted =
            table == "Registry" ? deleteRegistration(dm->DbRegistry, dm->DbGomast, DeskFixture::Today, &error)
            : table == "Inout"  ? deleteLedgerRow(dm->DbInout, dm->DbGomast, &error)
                                : deleteCouponSale(dm->DbInout3, dm->DbGomast, &error);
        QVERIFY(other.finish());
        QVERIFY(!deleted);
        // The exact text matters: the deletion has to fail because the row is gone, not for some
        // other reason such as a lock.
        QCOMPARE(error, "자료를 찾을 수 없습니다. 다른 자리에서 지웠을 수 있습니다.");
        QCOMPARE(QString("%1|%2|%3")
                     .arg(desk.member("OutPay").toDouble())
                     .arg(desk.member("MiPay").toDouble())
                     .arg(desk.member("Jancount").toDouble()),
                 totals);
    }

    void newCodesNeverCollide_data()
    {
        QTest::addColumn<Catalogue>("catalogue");
        QTest::newRow("programs") << Catalogue::Programs;
        QTest::newRow("goods") << Catalogue::Goods;
        QTest::newRow("trainers") << Catalogue::Trainers;
        QTest::newRow("ticket kinds") << Catalogue::TicketKinds;
        QTest::newRow("program kinds") << Catalogue::ProgramKinds;
    }
    // Both desks number their new row 0001; the one that saves second numbers again and saves 0002.
    void newCodesNeverCollide()
    {
        QFETCH(Catalogue, catalogue);
        const CatalogueRows rows = rowsOf(catalogue);
        DeskFixture desk;
        QVERIFY(desk.open());
        // Takes 0001, the code this desk also arrives at for the first row of its catalogue.
        ConcurrentDesk other({QString("INSERT INTO %1 (%2, %3) VALUES ('0001', 'other desk')")
                                  .arg(rows.table, rows.codeField, rows.nameField)});
        // Kept outside the lambda and checked afterwards, because QVERIFY only returns from the
        // function it stands in; inside the lambda it would let the test run on.
        bool started = false;
        QString error;
        const bool added = addNamed(
            desk.dm, catalogue, "this desk", [&] { started = other.start(); }, &error);
        QVERIFY(started);
        QVERIFY(other.finish());
        QVERIFY2(added, qPrintable(error));
        QCOMPARE(desk.scalar(QString("SELECT %1 FROM %2 WHERE %3 = 'this desk'")
                                 .arg(rows.codeField, rows.table, rows.nameField))
                     .toString(),
                 "0002");
        // One row from each desk: numbering again must neither replace the other desk's row nor
        // save this one twice.
        QCOMPARE(desk.count(rows.table), 2);
    }

    // A refusal that is not another desk's code is shown as it is; nothing is numbered again.
    void otherFailuresAreNotRetried()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        // Makes the database itself turn down the INSERT, so numbering still works and the save is
        // the step that fails.
        QVERIFY(refuseWrites(desk.dm->Database, "refuse", "INSERT", "Program", "refused"));
        QString error;
        QVERIFY(appendProgram(desk.dm->DbProgram, &error));
        QVERIFY(!saveProgram(desk.dm->DbProgram, &error));
        QVERIFY(error.contains("refused"));
        // The failed save leaves the new row open with its code, so what was entered is not lost.
        QCOMPARE(desk.dm->DbProgram->state(), DataTable::State::Insert);
        QCOMPARE(desk.dm->DbProgram->text("ProgramCode"), "0001");
        QCOMPARE(desk.count("Program"), 0);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConcurrentDesks)
#include "test_concurrent_desks.moc"
