/*
 * Checks the rules that turn member rows into text and voice batches, without a window, database
 * or gateway. A row becomes a recipient or is refused, ticked recipients are packed into batches
 * by count and byte size, and texts are measured, cut and screened in the gateway's Korean
 * encoding. Reservation times and account page requests are checked as plain values. The tests
 * share no state: small builders make the members, and slots ending in _data supply the rows that
 * the slot of the same name fetches by column name.
 */
#include "messaging/core/AccountPages.h"
#include "messaging/core/GatewaySettings.h"
#include "messaging/core/KoreanBytes.h"
#include "messaging/core/Recipients.h"
#include "messaging/core/Reservation.h"

#include <QTest>

using namespace app;
using namespace messaging;

namespace {

Recipient member(const QString &name, const QString &mobile, const QString &home = {}, bool ticked = true)
{
    return {name, mobile, home, ticked};
}

QString entriesOf(const QList<Recipient> &recipients)
{
    QString text;
    for (const Recipient &r : recipients)
        text += r.name + ':' + r.mobile + ';';
    return text;
}

// Pads to eight digits after 010, so the number always has the eleven digits of a mobile here: 1
// gives 01000000001 and 250 gives 01000000250.
QString mobileOf(int i)
{
    return QString("010%1").arg(i, 8, 10, QChar('0'));
}

// Counts from 1, so the member at list index 0 is "회원1". The expected batches rely on this when
// they slice the list by position.
QList<Recipient> numberedMembers(int count)
{
    QList<Recipient> members;
    for (int i = 1; i <= count; ++i)
        members.append(member("회원" + QString::number(i), mobileOf(i)));
    return members;
}

} // namespace

class TestMessageRules : public QObject
{
    Q_OBJECT
private slots:
    void recipientFromRow_data();
    void recipientFromRow();
    void batchesOfAHundred();
    void numberChosenByKind_data();
    void numberChosenByKind();
    void batchClosesAtItsByteLimit();
    void tenThousandFitAndOneMoreOverflows();
    void koreanByteCounting();
    void cutNeverSplitsACharacter_data();
    void cutNeverSplitsACharacter();
    void unencodableCharacters();
    void reservationTexts();
    void accountPageRequests_data();
    void accountPageRequests();
};

void TestMessageRules::recipientFromRow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tel1");
    QTest::addColumn<QString>("handphone");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("listedName");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("home");

    QTest::newRow("both numbers") << "홍길동"
                                  << "02-123-4567"
                                  << "010-1234-5678" << true << "홍길동"
                                  << "01012345678"
                                  << "021234567";
    // Without its area code the home number is only 1234567. With no mobile to fall back on, the
    // row is refused, and the last three columns are then not compared.
    QTest::newRow("short home, no mobile") << "김철수"
                                           << "123-4567"
                                           << "" << false << ""
                                           << ""
                                           << "";
    // Blanks, colons and semicolons have to leave the name because an entry is written as
    // name:number; and a stray separator would break it apart.
    QTest::newRow("blanks and separators") << " 김 철:수; "
                                           << ""
                                           << "011 234 5678" << true << "김철수"
                                           << "0112345678"
                                           << "";
    // A name made up only of separators does not cost the member his place: a placeholder name is
    // used while the home number is good.
    QTest::newRow("nothing left of the name") << " :; "
                                              << "031-123-4567"
                                              << "" << true << "성명없음"
                                              << ""
                                              << "0311234567";
    // Each number is one digit short of the shortest accepted in this table: 02123456 has 8
    // against 021234567 with 9, and 010123456 has 9 against 0112345678 with 10.
    QTest::newRow("home of 8 digits, mobile of 9") << "이영희"
                                                   << "02-12-3456"
                                                   << "010-123-456" << false << ""
                                                   << ""
                                                   << "";
    // The second number would be a good home number, but it stands in the mobile column and is not
    // moved over.
    QTest::newRow("home not from 0, mobile not from 01") << "박민수"
                                                         << "1234567890"
                                                         << "02-1234-5678" << false << ""
                                                         << ""
                                                         << "";
    QTest::newRow("mobile only") << "최"
                                 << ""
                                 << "(010)9876-5432" << true << "최"
                                 << "01098765432"
                                 << "";
}

void TestMessageRules::recipientFromRow()
{
    QFETCH(QString, name);
    QFETCH(QString, tel1);
    QFETCH(QString, handphone);
    QFETCH(bool, listed);

    // The namespace is spelled out because this slot has the same name and would hide the function
    // inside the class. unencodableCharacters below needs it for the same reason.
    const std::optional<Recipient> recipient = messaging::recipientFromRow(name, tel1, handphone);
    QCOMPARE(recipient.has_value(), listed);
    // Reading through an empty optional is undefined, so refused rows end here.
    if (!listed)
        return;
    QTEST(recipient->name, "listedName");
    QTEST(recipient->mobile, "mobile");
    QTEST(recipient->home, "home");
    QVERIFY(recipient->ticked);
}

void TestMessageRules::batchesOfAHundred()
{
    // Two extra rows sit inside the first hundred, one unticked and one with only a home number.
    // An SMS must pass over both without using up a place, so 252 rows still give 100, 100 and 50.
    QList<Recipient> members = numberedMembers(250);
    members.insert(10, member("안보냄", "01099999999", {}, false));
    members.insert(20, member("집전화만", {}, "0212345678"));

    const SendBatches sent = buildSendBatches(members, MessageKind::Sms, FirstNumber::Home);

    QVERIFY(!sent.overflow);
    QCOMPARE(sent.total, 250);
    QCOMPARE(sent.batches.size(), 3);
    // Built afresh without the two extra rows, so a skipped member that took a slot would shift
    // the texts and show up.
    const QList<Recipient> ticked = numberedMembers(250);
    const QList<int> counts{100, 100, 50};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(sent.batches[i].count, counts[i]);
        QCOMPARE(sent.batches[i].text, entriesOf(ticked.mid(i * 100, counts[i])));
    }
    QVERIFY(sent.batches[0].text.startsWith("회원1:01000000001;회원2:01000000002;"));
}

void TestMessageRules::numberChosenByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("text");

    // The enums travel as int, which lets QFETCH read them without registering the types with Qt,
    // and are cast back at the call.
    QTest::newRow("SMS: mobile only")
        << int(MessageKind::Sms) << int(FirstNumber::Home) << "둘다:01011112222;휴대폰만:01033334444;";
    QTest::newRow("voice, home first") << int(MessageKind::Voice) << int(FirstNumber::Home)
                                       << "둘다:0311234567;집만:021234567;휴대폰만:01033334444;";
    QTest::newRow("voice, mobile first") << int(MessageKind::Voice) << int(FirstNumber::Mobile)
                                         << "둘다:01011112222;집만:021234567;휴대폰만:01033334444;";
}

void TestMessageRules::numberChosenByKind()
{
    QFETCH(int, kind);
    QFETCH(int, first);
    // The unticked member has both numbers, so only the missing tick can keep him out. The others
    // have both, home only and mobile only, which covers the fallback in either direction.
    const QList<Recipient> members{member("둘다", "01011112222", "0311234567"),
                                   member("안보냄", "01055556666", "0317654321", false),
                                   member("집만", {}, "021234567"), member("휴대폰만", "01033334444")};

    const SendBatches sent = buildSendBatches(members, MessageKind(kind), FirstNumber(first));

    QCOMPARE(sent.batches.size(), 1);
    QTEST(sent.batches[0].text, "text");
    QCOMPARE(sent.total, sent.batches[0].count);
}

void TestMessageRules::batchClosesAtItsByteLimit()
{
    // 15 syllables make 30 bytes but 15 characters: an entry is 43 bytes,
    // so 76 fit in 3300 bytes though 100 would fit in 3300 characters.
    QList<Recipient> members;
    for (int i = 1; i <= 200; ++i)
        members.append(member(QString(15, QChar(u'가')), mobileOf(i)));
    // One entry is 30 bytes of name, 11 digits and two separators. 76 entries make 3268 bytes and
    // a 77th would make 3311, so the 200 members split into 76, 76 and 48.
    QCOMPARE(koreanByteLength(entriesOf(members.mid(0, 1))), 43);

    const SendBatches sent = buildSendBatches(members, MessageKind::Sms, FirstNumber::Home);

    QCOMPARE(sent.batches.size(), 3);
    QCOMPARE(sent.batches[0].count, 3300 / 43);
    QCOMPARE(sent.batches[1].count, 3300 / 43);
    QCOMPARE(sent.batches[2].count, 200 - 2 * (3300 / 43));
    for (const SendBatch &batch : sent.batches)
        QVERIFY(koreanByteLength(batch.text) <= MaxBatchBytes);
    // Joining the batches must give back the whole list, which shows that the entry closing one
    // batch is neither lost nor repeated in the next.
    QCOMPARE(sent.batches[0].text + sent.batches[1].text + sent.batches[2].text, entriesOf(members));
}

void TestMessageRules::tenThousandFitAndOneMoreOverflows()
{
    // 10000 members at 100 a batch fill the last permitted batch exactly. These entries are short,
    // so the count closes each batch and not the byte limit.
    QList<Recipient> members = numberedMembers(10000);
    const SendBatches full = buildSendBatches(members, MessageKind::Sms, FirstNumber::Home);
    QVERIFY(!full.overflow);
    QCOMPARE(full.batches.size(), MaxBatches);
    QCOMPARE(full.batches.last().count, 100);

    members.append(member("한명더", "01099999999"));
    const SendBatches over = buildSendBatches(members, MessageKind::Sms, FirstNumber::Home);
    // One member too many empties the whole result instead of dropping just that member, so a
    // caller cannot send a partial list by mistake.
    QVERIFY(over.overflow);
    QVERIFY(over.batches.isEmpty());
}

void TestMessageRules::koreanByteCounting()
{
    QCOMPARE(koreanByteLength(QString(40, QChar(u'한'))), 80);
    // ASCII and the line break count one byte each, syllables two: 3 + 1 + 6 + 1 = 11.
    QCOMPARE(koreanByteLength("abc 가나다\n"), 11);
    // A syllable outside the old KS X 1001 set still goes as the gateway's two bytes.
    QCOMPARE(toKoreanBytes("똠방각하"), QByteArray("\x8c\x63\xb9\xe6\xb0\xa2\xc7\xcf"));
    QCOMPARE(koreanByteLength("♡.♡ ㆀ ＼"), 11);
}

void TestMessageRules::cutNeverSplitsACharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("kept");

    const QString forty(40, QChar(u'가'));
    QTest::newRow("40 syllables stay") << forty << 80 << forty;
    QTest::newRow("the 41st is cut") << forty + "나" << 80 << forty;
    QTest::newRow("a letter after 80 bytes") << forty + "a" << 80 << forty;
    // "abc" uses 3 of the 4 bytes and the next syllable needs 2, so the limit is left one byte
    // unfilled.
    QTest::newRow("half a syllable left over") << "abc가나" << 4 << "abc";
    QTest::newRow("mixed within the limit") << "abc가나" << 7 << "abc가나";
    // "a가b" takes 4 bytes and the next syllable would reach 6. The cut stops there and does not
    // skip ahead to the "c", which would still have fitted.
    QTest::newRow("mixed, one byte short") << "a가b나c" << 5 << "a가b";
    QTest::newRow("empty") << "" << 80 << "";
}

void TestMessageRules::cutNeverSplitsACharacter()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QTEST(cutToKoreanBytes(text, limit), "kept");
}

void TestMessageRules::unencodableCharacters()
{
    // This character lies outside the 16-bit range, so QString holds it as two QChars. Code that
    // walks the text one QChar at a time would see two broken halves.
    const QString smile = QString::fromUtf8("😀");
    const QString thai = QString::fromUtf8("ก");
    // The smile occurs twice but is reported once, and the results follow the order of first
    // appearance. The heart, the euro sign and the rare syllable can be encoded and are not
    // reported.
    const QString text = "가" + smile + "나♡€" + smile + "똠" + thai;
    QCOMPARE(messaging::unencodableCharacters(text), smile + thai);
    QCOMPARE(messaging::unencodableCharacters("*^^* ☞_☜ (⌒.^)^ε^) ＼(`0`ㆀ) ┏(` `)┛"), QString());
    // The cut keeps the two halves of such a character together.
    QCOMPARE(cutToKoreanBytes("a" + smile + "b", 2), "a" + smile);
}

void TestMessageRules::reservationTexts()
{
    const QDateTime now(QDate(2024, 3, 5), QTime(23, 58, 30, 900));

    // 4 minutes 19.2 seconds ahead, cut to the second.
    QCOMPARE(immediateReservation(now), "20240306000250");
    QCOMPARE(immediateReservation(QDateTime(QDate(2024, 3, 5), QTime(9, 0))), "20240305090419");
    QCOMPARE(scheduledReservation(QDate(2024, 3, 5), "09", "30"), "20240305093000");

    QVERIFY(isPastReservation(scheduledReservation(QDate(2024, 3, 5), "23", "50"), now));
    QVERIFY(!isPastReservation("20240305235830", now)); // the same second is not past
    QVERIFY(!isPastReservation(immediateReservation(now), now));
    // An invalid date has to be refused like a past one, or the reservation would go out without a
    // usable day.
    QVERIFY(isPastReservation(scheduledReservation(QDate(), "23", "50"), now));

    // The offered hour is that of the time 1 hour 12 minutes ahead: 23:58:30 leads to 01:10:30 on
    // the next day, hence 1. 10:47:59 leads to 11:59:59 and 10:48 to 12:00, the two sides of the
    // step.
    QCOMPARE(offeredReservationHour(now), 1);
    QCOMPARE(offeredReservationHour(QDateTime(QDate(2024, 3, 5), QTime(10, 47, 59))), 11);
    QCOMPARE(offeredReservationHour(QDateTime(QDate(2024, 3, 5), QTime(10, 48))), 12);
}

void TestMessageRules::accountPageRequests_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("url");

    QTest::newRow("personal details") << int(AccountPage::Member) << "https://xr.example/monocom/htm/member/";
    QTest::newRow("send results") << int(AccountPage::Result) << "https://xr.example/monocom/htm/result/";
    QTest::newRow("charges") << int(AccountPage::Charge) << "https://xr.example/monocom/htm/charge/";
}

void TestMessageRules::accountPageRequests()
{
    QFETCH(int, page);
    GatewaySettings settings;
    settings.webHost = "https://xr.example";
    settings.partnerCode = "12345678";
    settings.domain = "xroshot.com";

    const AccountPageRequest request = accountPageRequest(AccountPage(page), settings, "a&b=c 홍");

    QVERIFY(request.post);
    QTEST(request.url.toString(), "url");
    // The user id is percent-encoded as UTF-8, so its own & and = cannot start a new field. The
    // blank before the partner code is part of the expected body and stays unencoded.
    QByteArray body("code= 12345678&userid=a%26b%3Dc%20%ED%99%8D&domain=xroshot.com");
    // Appended separately because a QByteArray made from a C string stops at the first zero byte.
    body.append('\0');
    QCOMPARE(request.body, body);

    // Registration is a plain GET with the partner code in the address and no blank before it. The
    // user id passed in appears nowhere.
    const AccountPageRequest registration = accountPageRequest(AccountPage::Register, settings, "a&b");
    QVERIFY(!registration.post);
    QVERIFY(registration.body.isEmpty());
    QCOMPARE(registration.url.toString(),
             "https://xr.example/monocom/htm/register/default.jsp?code=12345678");
}

// No GUI application is created, so nothing in these tests may use widgets. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMessageRules)
#include "test_message_rules.moc"
