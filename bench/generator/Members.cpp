/*
 * Fills the Gomast table with made-up members and hands back a short reference to each, which the
 * writers of dependent rows use instead of reading the table again. Every choice comes from one
 * generator with a fixed seed, and each draw advances it, so adding, removing or moving a draw
 * changes all the members after it. Rows go through a single BulkInsert whose error is read after
 * each row and again after finish(). A failure ends the run with the reason and leaves the list
 * holding the members added so far.
 */
#include "bench/generator/Members.h"

#include "app/core/DateTexts.h"
#include "bench/generator/BulkInsert.h"
#include "bench/generator/Catalogue.h"
#include "bench/generator/People.h"

#include <algorithm>

using namespace app;

namespace {
QVariant orNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// A birthday on 29 February does not exist in most years: for 1984-02-29 and the year 2023 the
// date is invalid and becomes 2023-02-28.
QDate thisYearsBirthday(const QDate &birth, int year)
{
    const QDate day(year, birth.month(), birth.day());
    return day.isValid() ? day : QDate(year, birth.month(), 28);
}

MemberRef::Kind kindFor(Random &random)
{
    // Rolls 0 to 29 give 30 % general members, 30 to 84 give 55 % period members and 85 to 99 give
    // 15 % coupon members.
    const int roll = random.below(100);
    return roll < 30 ? MemberRef::General : roll < 85 ? MemberRef::Period : MemberRef::Coupon;
}

QString kindName(MemberRef::Kind kind)
{
    switch (kind) {
    case MemberRef::General: return "일반회원";
    case MemberRef::Period: return "기간회원";
    case MemberRef::Coupon: return "쿠폰회원";
    }
    return {};
}
} // namespace

QString writeMembers(const QString &connection, int count, const QDate &today, QList<MemberRef> *members)
{
    // Visits, sales and the period come later from the other tables; Status from the refresh.
    BulkInsert insert(connection, "Gomast",
                      {"Gono",     "DamdangNo",   "DamdangName", "Name",      "Gubun",    "Juno",
                       "BirthDay", "bEm",         "yBirthDay",   "Sex",       "Nai",      "Post1",
                       "Juso11",   "Juso12",      "Tel1",        "HandPhone", "Jikup",    "Company",
                       "Chuimi",   "Email",       "Incount",     "Outcount",  "Jancount", "OutPay",
                       "MiPay",    "BonusJanPay", "FirstDate",   "Dmyn",      "Dmto",     "Cloth"});
    Random random(11);
    const QDate firstJoin = today.addYears(-5);
    const qint64 span = firstJoin.daysTo(today);
    members->clear();
    members->reserve(count);
    for (int i = 0; i < count; ++i) {
        const Person p = makePerson(random);
        const MemberRef::Kind kind = kindFor(random);
        // Spreads the joining days evenly and never backwards, which keeps the list in joining
        // order. With a span of 1826 days and 4 members the offsets are 0, 456, 913 and 1369. The
        // product is 64-bit, so large counts do not overflow.
        const QDate joined = firstJoin.addDays(span * i / std::max(count, 1));
        const bool hasTrainer = random.percent(40);
        // Drawn even for a member without a trainer; the trainer list must not be empty, because
        // pick() indexes it directly.
        const Trainer &trainer = random.pick(Catalogue::trainers());
        const int bought = kind == MemberRef::Coupon ? 10 * random.between(1, 3) : 0;
        // A quarter of the coupon members have used everything up; the others keep between 1 and
        // the 10, 20 or 30 they bought.
        const int left = kind == MemberRef::Coupon && !random.percent(25) ? random.between(1, bought) : 0;
        // Five is a minimum width: member 1 becomes 00001, while member 100000 takes six digits.
        const QString gono = QString("%1").arg(i + 1, 5, 10, QChar('0'));
        // Values are matched to the column list by position, so both must change together. The
        // braces evaluate left to right, which fixes the order of the two draws at the end.
        insert.add(
            {gono, hasTrainer ? QVariant(trainer.code) : QVariant(),
             hasTrainer ? QVariant(trainer.name) : QVariant(), p.name, kindName(kind), p.juno,
             DateText(p.birthDay), p.lunarBirthDay ? "음" : "양",
             // A lunar birthday's solar date is left to the yearly birthday pass.
             p.lunarBirthDay ? QVariant() : QVariant(DateText(thisYearsBirthday(p.birthDay, today.year()))),
             p.sex, today.year() - p.birthDay.year() + 1, p.homePost, p.homeAddress1, p.homeAddress2,
             orNull(p.homePhone), p.handPhone, orNull(p.job), orNull(p.company), orNull(p.hobby),
             orNull(p.email), 0, bought, left, 0, 0, 0, DateText(joined),
             random.percent(70) ? "발송함" : "발송안함", "자택",
             random.percent(20) ? QVariant("대여") : QVariant()});
        if (!insert.error().isEmpty())
            return insert.error();
        members->append({gono, p.name, kind, joined.toJulianDay()});
    }
    insert.finish();
    return insert.error();
}
