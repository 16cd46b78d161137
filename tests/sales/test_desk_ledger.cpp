/*
 * Drives the sales code the way a desk does, by appending a row to an open table, filling its
 * fields and saving it, then checks both the stored row and the member's running totals. The
 * helpers each carry out one sale or payment, and the data-driven tests feed them amounts, dates
 * and kinds of payment. After a successful save the same row is deleted again, so what a sale
 * added to the member has to come off in full. Refused and failed actions are checked by showing
 * that rows and totals stay put. The goods list is tested apart, for its codes and its search by
 * name.
 */
#include "DeskFixture.h"
#include "app/core/TDm.h"
#include "sales/core/Coupons.h"
#include "sales/core/Goods.h"
#include "sales/core/Payments.h"

#include <QTest>

using namespace app;
using namespace sales;

namespace {
// The && chain stops at the first step that fails, so saveCouponSale runs only on a row whose
// fields were all accepted. No kind of payment is typed here; the 현금 that couponSaleAndDelete
// reads back is supplied by the sale code.
bool sellCoupons(DeskFixture &desk, double amount, int uses, const QString &date, QString *error)
{
    DataTable *coupons = desk.dm->DbInout3;
    return appendCouponSale(coupons, *desk.dm->DbGomast, error) &&
           coupons->setValue("SangPumName", "10회권") && coupons->setValue("OutPay", amount) &&
           coupons->setValue("Cnt", uses) &&
           saveCouponSale(coupons, desk.dm->DbGomast, date, DeskFixture::Now, error);
}

// Only a name, an amount and a kind are typed. The remaining columns, such as Gjong with 입금 and
// the zero price and quantity, are left to the payment code and checked in paymentAndItsReversal.
bool pay(DeskFixture &desk, const QString &kind, double amount, const QString &date, QString *error)
{
    DataTable *ledger = desk.dm->DbInout;
    return appendPayment(ledger, *desk.dm->DbGomast, error) && ledger->setValue("SangPumName", "미수 정리") &&
           ledger->setValue("InPay", amount) && ledger->setValue("PayGubun", kind) &&
           savePayment(ledger, desk.dm->DbGomast, date, DeskFixture::Now, error);
}

// The sale dialog after a pick: quantity and amount paid changed, what is owed worked out as it does.
bool sellGoods(DeskFixture &desk, const QString &kind, double quantity, double paid, const QString &date,
               QString *error)
{
    DataTable *ledger = desk.dm->DbInout;
    // pickGoods is handed the whole table and no code to look up, so the cursor has to stand on
    // the wanted goods row before the call.
    desk.dm->DbSangMast->first();
    if (!appendGoodsSale(ledger, *desk.dm->DbGomast, error) || !pickGoods(ledger, *desk.dm->DbSangMast))
        return false;
    // Danga holds the price only once pickGoods has run, so the total cannot be worked out
    // earlier. At 3000 each, 2 pieces make 6000, and 4000 paid leaves 2000 in MiPay.
    const double total = ledger->number("Danga") * quantity;
    return ledger->setValue("su", quantity) && ledger->setValue("OutPay", total) &&
           ledger->setValue("InPay", paid) && ledger->setValue("MiPay", total - paid) &&
           ledger->setValue("PayGubun", kind) &&
           saveGoodsSale(ledger, desk.dm->DbGomast, date, DeskFixture::Now, error);
}

// The order is fixed as OutPay, MiPay, BonusJanPay, and every expected list in the tests below is
// written in that order.
QList<double> totals(const DeskFixture &desk)
{
    return {desk.member("OutPay").toDouble(), desk.member("MiPay").toDouble(),
            desk.member("BonusJanPay").toDouble()};
}
} // namespace

// Each test opens a DeskFixture of its own, so its expected totals start from the member it adds
// itself and not from what an earlier data row left.
class TestDeskLedger : public QObject
{
    Q_OBJECT
private slots:
    // Uses are added and counted; the status opens when uses are left and is left alone by a delete,
    // which may take the count below zero when uses were spent.
    void couponSaleAndDelete_data()
    {
        QTest::addColumn<double>("jancount");
        QTest::addColumn<int>("uses");
        QTest::addColumn<int>("spent");
        QTest::addColumn<QString>("status"); // after the sale, and still after the delete
        QTest::newRow("ten uses to a new member") << 0.0 << 10 << 0 << "True";
        // The sale makes 10, visits take it to 3 and the delete takes off the full 10, which
        // leaves -7 with the status still True.
        QTest::newRow("uses spent before the delete") << 0.0 << 10 << 7 << "True";
        // The count stays at 0 after this sale, and 0 does not count as uses left, so the status
        // is False.
        QTest::newRow("no uses sold") << 0.0 << 0 << 0 << "False";
        // -3 + 2 is -1, so buying uses is not enough to open the status; the next row reaches -3 +
        // 5 = 2 and does.
        QTest::newRow("still below zero") << -3.0 << 2 << 0 << "False";
        QTest::newRow("back above zero") << -3.0 << 5 << 0 << "True";
    }
    void couponSaleAndDelete()
    {
        QFETCH(double, jancount);
        QFETCH(int, uses);
        QFETCH(int, spent);
        QFETCH(QString, status);
        DeskFixture desk;
        QVERIFY(desk.open());
        // With Outcount starting at 4, a sale that overwrote the count instead of adding to it
        // would fail the check for 4 + uses.
        QVERIFY(desk.addMember("00001", {{"Gubun", "쿠폰회원"}, {"Jancount", jancount}, {"Outcount", 4}}));
        QString error;
        QVERIFY2(sellCoupons(desk, 100000, uses, "2024-03-04", &error), qPrintable(error));
        // In SQL one null operand makes the whole || result null, so this single comparison also
        // proves that none of these columns was left null. The casts drop the decimal part, so the
        // amount reads 100000. 월 is the weekday of 2024-03-04, a Monday.
        QCOMPARE(
            desk.scalar(
                    "SELECT GDate || GMonth || GWeek || GTime || SangPumName || CAST(OutPay AS INTEGER) || "
                    "CAST(Cnt AS INTEGER) || PayGubun "
                    "FROM Inout3")
                .toString(),
            QString("2024-03-042024-03월09:0010회권100000%1현금").arg(uses));
        QCOMPARE(desk.member("Jancount").toDouble(), jancount + uses);
        QCOMPARE(desk.member("Outcount").toDouble(), 4.0 + uses);
        QCOMPARE(desk.member("OutPay").toDouble(), 100000.0);
        QCOMPARE(desk.member("Status").toString(), status);
        // The member row open at the desk must show the new count too, not just the stored one.
        QCOMPARE(desk.dm->DbGomast->number("Jancount"), jancount + uses);

        // This SQL goes past DbGomast, whose loaded row may still hold the count from the sale.
        // The delete must therefore subtract from the stored count: with 10 sold and 7 spent,
        // working from the old 10 would give 0 instead of -7.
        desk.otherDesk(QString("UPDATE Gomast SET Jancount = Jancount - %1").arg(spent)); // visits
        QVERIFY2(deleteCouponSale(desk.dm->DbInout3, desk.dm->DbGomast, &error), qPrintable(error));
        QCOMPARE(desk.count("Inout3"), 0);
        // The uses sold cancel out, since jancount + uses - spent - uses leaves jancount - spent.
        QCOMPARE(desk.member("Jancount").toDouble(), jancount - spent);
        QCOMPARE(desk.member("Outcount").toDouble(), 4.0);
        QCOMPARE(desk.member("OutPay").toDouble(), 0.0);
        // The status is compared with the same value as after the sale. In the first data row the
        // count is back at 0, yet the status stays True.
        QCOMPARE(desk.member("Status").toString(), status);
        QCOMPARE(desk.dm->DbInout3->recordCount(), 0);
    }

    // Any amount is taken; points may go below zero; the delete gives everything back.
    void paymentAndItsReversal_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("amount");
        // What is owed afterwards is 50000 less the amount, with no floor and no ceiling.
        QTest::addColumn<double>("owing"); // from 50000
        QTest::addColumn<double>("pointsAfter");
        QTest::newRow("pays what is owed") << 0.0 << "현금" << 50000.0 << 0.0 << 0.0;
        QTest::newRow("part by card") << 0.0 << "신용카드" << 30000.0 << 20000.0 << 0.0;
        // Paying from points moves two totals at once: 50000 - 20000 is still owed and 30000 -
        // 20000 points are left.
        QTest::newRow("from points") << 30000.0 << "적립금" << 20000.0 << 30000.0 << 10000.0;
        // Paying 70000 against 50000 is accepted and leaves the member 20000 in credit, kept as a
        // negative MiPay.
        QTest::newRow("more than owed") << 0.0 << "현금" << 70000.0 << -20000.0 << 0.0;
        // A negative amount raises the debt, from 50000 to 60000.
        QTest::newRow("negative amount") << 0.0 << "현금" << -10000.0 << 60000.0 << 0.0;
        QTest::newRow("points below zero") << 1000.0 << "적립금" << 5000.0 << 45000.0 << -4000.0;
    }
    void paymentAndItsReversal()
    {
        QFETCH(double, points);
        QFETCH(QString, kind);
        QFETCH(double, amount);
        QFETCH(double, owing);
        QFETCH(double, pointsAfter);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember(
            "00001",
            {{"OutPay", 80000}, {"MiPay", 50000}, {"BonusJanPay", points}, {"LastDate", "2024-01-02"}}));
        QString error;
        QVERIFY2(pay(desk, kind, amount, "2024-03-04", &error), qPrintable(error));
        QCOMPARE(totals(desk), QList<double>({80000, owing, pointsAfter}));
        QCOMPARE(desk.member("LastDate").toString(), "2024-03-15"); // today, whatever day was paid for
        // A payment leaves GMonth null, and coalesce turns that into '-'; without it the null
        // would wipe out the whole concatenated text. The four zeros at the end are Danga, su,
        // OutPay and MiPay, so the amount of a payment stands in InPay alone.
        QCOMPARE(
            desk.scalar(
                    "SELECT Gjong || GDate || GWeek || GTime || coalesce(GMonth, '-') || SangPumName || "
                    "PayGubun || CAST(Danga AS INTEGER) || CAST(su AS INTEGER) || CAST(OutPay AS INTEGER) || "
                    "CAST(MiPay AS INTEGER) FROM Inout")
                .toString(),
            "입금2024-03-04월09:00-미수 정리" + kind + "0000");
        QCOMPARE(desk.scalar("SELECT InPay FROM Inout").toDouble(), amount);
        // Point holds the signed change to the member's points: -20000 when 20000 is paid from
        // points, and 0 for cash or card, which earn nothing on a payment.
        QCOMPARE(desk.scalar("SELECT Point FROM Inout").toDouble(), kind == "적립금" ? -amount : 0.0);
        QCOMPARE(desk.dm->DbGomast->number("MiPay"), owing);

        QVERIFY2(deleteLedgerRow(desk.dm->DbInout, desk.dm->DbGomast, &error), qPrintable(error));
        QCOMPARE(desk.count("Inout"), 0);
        // The delete has to undo both totals. For the row paid from points, 30000 owed goes back
        // to 50000 and 10000 points go back to 30000.
        QCOMPARE(totals(desk), QList<double>({80000, 50000, points}));
        QCOMPARE(desk.dm->DbGomast->number("BonusJanPay"), points);
    }

    // Points are earned on what is paid now, at the rate of its kind, unrounded; paying from points
    // spends them. The delete takes the sale off the member again.
    void goodsSaleAndItsReversal_data()
    {
        QTest::addColumn<double>("cashRate");
        QTest::addColumn<double>("creditRate");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("points");
        QTest::newRow("cash at 5 %") << 5.0 << 2.0 << 3000.0 << 2.0 << 6000.0 << "현금" << 300.0;
        // Points come from the 4000 paid, not from the 6000 total, so 2 % gives 80; the 2000 still
        // owed earns nothing.
        QTest::newRow("card at 2 %, part owed")
            << 5.0 << 2.0 << 3000.0 << 2.0 << 4000.0 << "신용카드" << 80.0;
        // No rate applies to this kind. The 5000 paid is taken from the points, and a member who
        // starts with none ends at -5000.
        QTest::newRow("from points") << 5.0 << 2.0 << 5000.0 << 1.0 << 5000.0 << "적립금" << -5000.0;
        QTest::newRow("3.5 % on 1000") << 3.5 << 0.0 << 1000.0 << 1.0 << 1000.0 << "현금" << 35.0;
        // The expected value is written as the calculation, 35.35 in plain figures, because the
        // test compares doubles with ==, and a different order of operations could differ in the
        // last bit.
        QTest::newRow("3.5 % on 1010") << 3.5 << 0.0 << 1010.0 << 1.0 << 1010.0 << "현금" << 1010 * 3.5 / 100;
        QTest::newRow("card 3.5 % on 1010")
            << 0.0 << 3.5 << 1010.0 << 1.0 << 1010.0 << "신용카드" << 1010 * 3.5 / 100;
        QTest::newRow("nothing paid earns nothing") << 5.0 << 2.0 << 3000.0 << 1.0 << 0.0 << "현금" << 0.0;
    }
    void goodsSaleAndItsReversal()
    {
        QFETCH(double, cashRate);
        QFETCH(double, creditRate);
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, paid);
        QFETCH(QString, kind);
        QFETCH(double, points);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001"));
        QVERIFY(
            desk.insert("SangMast", {{"SangCode", "0001"}, {"SangPumName", "단백질 음료"}, {"Pay", price}}));
        // The rates are changed after the desk has been opened, so the expected points come out
        // only if the sale works with the rates in force at that moment.
        desk.otherDesk(
            QString("UPDATE Setup SET CashRate = %1, CreditRate = %2").arg(cashRate).arg(creditRate));
        QString error;
        QVERIFY2(sellGoods(desk, kind, quantity, paid, "2024-03-04", &error), qPrintable(error));
        const double total = price * quantity;
        QCOMPARE(
            desk.scalar("SELECT Gjong || GDate || GMonth || GWeek || GTime || SangCode || SangPumName || "
                        "PayGubun FROM Inout")
                .toString(),
            "매출2024-03-042024-03월09:000001단백질 음료" + kind);
        // QCOMPARE on doubles allows a small relative difference, so == inside QVERIFY is what
        // makes this check exact. The same goes for the member's points below.
        QVERIFY(desk.scalar("SELECT Point FROM Inout").toDouble() == points); // exactly, never rounded
        QCOMPARE(desk.scalar("SELECT MiPay FROM Inout").toDouble(), total - paid);
        QCOMPARE(totals(desk), QList<double>({total, total - paid, points}));
        QVERIFY(desk.dm->DbGomast->number("BonusJanPay") == points);

        QVERIFY2(deleteLedgerRow(desk.dm->DbInout, desk.dm->DbGomast, &error), qPrintable(error));
        QCOMPARE(desk.count("Inout"), 0);
        QCOMPARE(totals(desk), QList<double>({0, 0, 0}));
    }

    void rowOfAnotherKindLeavesTheMemberAlone()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"OutPay", 7000}, {"MiPay", 3000}, {"BonusJanPay", 100}}));
        // The row carries the same OutPay, MiPay and Point as the member's totals. If the delete
        // treated 반품 like a sale, all three would drop to zero, so unchanged totals show that the
        // kind of row was looked at.
        QVERIFY(desk.insert("Inout", {{"Gono", "00001"},
                                      {"Gjong", "반품"},
                                      {"OutPay", 7000},
                                      {"InPay", 4000},
                                      {"MiPay", 3000},
                                      {"Point", 100}}));
        QString error;
        QVERIFY2(deleteLedgerRow(desk.dm->DbInout, desk.dm->DbGomast, &error), qPrintable(error));
        QCOMPARE(desk.count("Inout"), 0);
        QCOMPARE(totals(desk), QList<double>({7000, 3000, 100}));
    }

    void refusedSales_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        // The text has the right shape but names a day that does not exist. The kind is empty
        // because sellCoupons takes none.
        QTest::newRow("coupon sale date") << "coupons"
                                          << "2024-02-30"
                                          << ""
                                          << "판매일을 정확히 입력하세요";
        QTest::newRow("payment date") << "payment"
                                      << ""
                                      << "현금"
                                      << "입금일을 정확히 입력하세요";
        QTest::newRow("payment kind") << "payment"
                                      << "2024-03-04"
                                      << "상품권"
                                      << "'입금구분' 항목은 현금, 신용카드, 적립금 가운데 하나를 고르세요.";
        // A real day written without leading zeros is refused as well; the date must be in the
        // form 2024-03-04.
        QTest::newRow("goods sale date") << "goods"
                                         << "2024-3-4"
                                         << "현금"
                                         << "매출일을 정확히 입력하세요";
        QTest::newRow("goods sale kind")
            << "goods"
            << "2024-03-04"
            << ""
            << "'입금구분' 항목은 현금, 신용카드, 적립금 가운데 하나를 고르세요.";
    }
    void refusedSales()
    {
        QFETCH(QString, action);
        QFETCH(QString, date);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001"));
        QVERIFY(desk.insert("SangMast", {{"SangCode", "0001"}, {"SangPumName", "물"}, {"Pay", 1000}}));
        QString error;
        const bool saved = action == "coupons"   ? sellCoupons(desk, 10000, 5, date, &error)
                           : action == "payment" ? pay(desk, kind, 10000, date, &error)
                                                 : sellGoods(desk, kind, 1, 1000, date, &error);
        QVERIFY(!saved);
        QCOMPARE(error, message);
        QCOMPARE(desk.count("Inout") + desk.count("Inout3"), 0);
        QCOMPARE(totals(desk), QList<double>({0, 0, 0}));
        DataTable *rows = action == "coupons" ? desk.dm->DbInout3 : desk.dm->DbInout;
        // The refused row stays in Insert state, so the desk can correct the date or the kind and
        // save again without typing everything anew.
        QCOMPARE(rows->state(), DataTable::State::Insert);
    }

    // A failure at the last step leaves the file as it was, a new row as typed and a row to delete in place.
    void failedActionsLeaveNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("coupon sale") << "coupon sale";
        QTest::newRow("payment") << "payment";
        QTest::newRow("goods sale") << "goods sale";
        QTest::newRow("coupon delete") << "coupon delete";
        QTest::newRow("ledger delete") << "ledger delete";
    }
    void failedActionsLeaveNothing()
    {
        QFETCH(QString, action);
        DeskFixture desk;
        QVERIFY(desk.open());
        QVERIFY(desk.addMember("00001", {{"OutPay", 9000}, {"MiPay", 2000}, {"Jancount", 5}}));
        QVERIFY(desk.insert("SangMast", {{"SangCode", "0001"}, {"SangPumName", "물"}, {"Pay", 1000}}));
        QVERIFY(desk.insert("Inout3", {{"Gono", "00001"}, {"OutPay", 5000}, {"Cnt", 5}}));
        QVERIFY(
            desk.insert("Inout", {{"Gono", "00001"}, {"Gjong", "매출"}, {"OutPay", 4000}, {"MiPay", 2000}}));
        // This has to come after the member and the rows are in place, because from here on a
        // change to the member fails with a message containing "refused".
        QVERIFY(desk.refuseMemberChanges(true));
        QString error;
        DataTable *rows = action.startsWith("coupon") ? desk.dm->DbInout3 : desk.dm->DbInout;
        bool done = true;
        if (action == "coupon sale")
            done = sellCoupons(desk, 10000, 5, "2024-03-04", &error);
        else if (action == "payment")
            done = pay(desk, "현금", 2000, "2024-03-04", &error);
        else if (action == "goods sale")
            done = sellGoods(desk, "현금", 3, 1000, "2024-03-04", &error);
        else if (action == "coupon delete")
            done = deleteCouponSale(rows, desk.dm->DbGomast, &error);
        else
            done = deleteLedgerRow(rows, desk.dm->DbGomast, &error);
        QVERIFY(!done);
        QVERIFY2(error.contains("refused"), qPrintable(error));
        // The two rows are the ones inserted above. A sale must not have added a third, and a
        // delete must not have removed one, although the step that failed was the change to the
        // member.
        QCOMPARE(desk.count("Inout") + desk.count("Inout3"), 2);
        QCOMPARE(totals(desk), QList<double>({9000, 2000, 0}));
        QCOMPARE(desk.member("Jancount").toDouble(), 5.0);
        // Just the stored row is counted, even while a new, unsaved row is open in Insert state.
        QCOMPARE(rows->recordCount(), 1);
        if (action.endsWith("delete")) {
            QCOMPARE(rows->state(), DataTable::State::Browse);
            // The amounts differ between the two tables, 5000 and 4000, so this also shows that
            // the cursor is back on the right row.
            QCOMPARE(rows->number("OutPay"), action == "coupon delete" ? 5000.0 : 4000.0);
        } else {
            QCOMPARE(rows->state(), DataTable::State::Insert);
            QCOMPARE(rows->text("Gono"), "00001");
        }
        if (action == "goods sale")
            QCOMPARE(rows->number("su"), 3.0);
    }

    void goodsCatalogue()
    {
        DeskFixture desk;
        QVERIFY(desk.open());
        DataTable *goods = desk.dm->DbSangMast;
        QString error;
        QVERIFY(appendGoods(goods, &error));
        // With no goods at all the first code is 0001. The cancel that follows drops the row, so
        // the number is not used up.
        QCOMPARE(goods->text("SangCode"), "0001");
        goods->cancel();
        for (const auto &[code, name] : {std::pair{"0007", "라면"},
                                         {"0003", "생수"},
                                         {"0005", "Apple"},
                                         {"0002", "김밥"},
                                         {"0004", "물"}})
            QVERIFY(desk.insert("SangMast", {{"SangCode", code}, {"SangPumName", name}, {"Pay", 1000}}));
        QVERIFY(findGoods(goods, "라"));
        QCOMPARE(goods->text("SangPumName"), "라면");
        // No name starts with 마, so the search lands on the next one in order. The names sort as
        // Apple, 김밥, 라면, 물, 생수, and 물 is the first after 마.
        QVERIFY(findGoods(goods, "마"));
        QCOMPARE(goods->text("SangPumName"), "물");
        // The search ignores case, since a lower-case "apple" finds "Apple".
        QVERIFY(findGoods(goods, "apple"));
        QCOMPARE(goods->text("SangPumName"), "Apple");
        QVERIFY(findGoods(goods, "힣")); // after every name: the last
        QCOMPARE(goods->text("SangPumName"), "생수");
        QCOMPARE(goods->indexName(), "ISangPumName");

        QVERIFY(appendGoods(goods, &error));
        // The new code follows the highest one, 0007. The table is ordered by name at this point
        // and its last row, 생수, has 0003, so going by the last row in that order would give 0004,
        // a code already taken.
        QCOMPARE(goods->text("SangCode"), "0008");
        QVERIFY(goods->setValue("SangPumName", "단백질 음료"));
        QVERIFY(goods->post());
        // By the time the row is posted the table is back in code order, which is why last() below
        // finds the new goods.
        QCOMPARE(goods->indexName(), "ISangCode");
        goods->last();
        QCOMPARE(goods->text("SangCode"), "0008");
        QCOMPARE(goods->number("Pay"), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestDeskLedger)
#include "test_desk_ledger.moc"
