/*
 * Runs Gateway and connectAccount() against a practice library, checking the login, the account
 * and payment lines, batch submission and the results that come back later. Tests that need a
 * working library first build a PracticeGateway and give it key and value pairs that steer its
 * answers, then load the library, log in and submit, in that order, because the later calls depend
 * on the login. Accepted batches are read back as JSON from the practice side, so return codes and
 * recorded contents are both compared. Results reach a test through the event loop and have to be
 * waited for.
 */
#include "messaging/core/Gateway.h"
#include "messaging/core/GatewaySession.h"
#include "messaging/core/GatewaySettings.h"

#include "tests/support/PracticeGateway.h"

#include <QFile>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace messaging;

namespace {

const QString Domain = "xroshot.com";
// Everything that comes before the path in a load error. missingGateway() compares it to the
// character, including the bare \r and the closing space.
const QString NotInstalled = "메세지 전송 모듈이 설치되어 있지 않습니다.\r찾은 위치 : ";

// Settings for connectAccount(). Filling in libraryPath does not load anything: the tests call
// load() on the gateway themselves beforehand.
GatewaySettings practiceSettings()
{
    GatewaySettings settings;
    settings.libraryPath = PracticeGateway::libraryPath();
    settings.domain = Domain;
    settings.clientNumber = "000000000000";
    return settings;
}

// Brings a gateway to the state in which submit() is accepted. The password has to match the one
// the practice library was set up with, so a test that changes it passes its own.
void loadAndBind(Gateway &gateway, const QString &password = "practice")
{
    QString error;
    QVERIFY2(gateway.load(PracticeGateway::libraryPath(), &error), qPrintable(error));
    // Starts at -1 so that a 0 afterwards proves bind() wrote it. The return value says the call
    // was carried out; the result says whether the login was accepted.
    int result = -1;
    QCOMPARE(gateway.bind("practice", password, Domain, &result), 1);
    QCOMPARE(result, 0);
}

// A text message batch that a test can submit as it is or alter first. Recipients are written as
// "name:number;" one after another, and count has to be passed to match:
// "가:01011111111;나:01022222222;" goes with 2. The kind is left at its default, which the practice
// record shows as "SMS".
Gateway::Submission batch(int number, int count, const QString &recipients)
{
    Gateway::Submission submission;
    submission.userId = "practice";
    submission.domain = Domain;
    submission.clientNumber = "000000000000";
    submission.clientAddress = ClientAddress;
    submission.batchNumber = number;
    submission.subject = "안내";
    submission.reservation = "20240301091500";
    submission.replyNumber = "0212345678";
    submission.recipientCount = count;
    submission.recipients = recipients;
    submission.smsText = "내일은 휴관입니다";
    return submission;
}

// What one batchResult signal carried, together with the thread its handler ran on.
struct Delivery
{
    int serviceResult = 0;
    int batchNumber = 0;
    int charge = 0;
    QThread *thread = nullptr;
};

} // namespace

class TestGateway : public QObject
{
    Q_OBJECT

private slots:
    void connecting_data();
    void connecting();
    void paymentCheck_data();
    void paymentCheck();
    void missingGateway_data();
    void missingGateway();
    void callsNeedALogin();
    void submitRecordsKoreanTexts();
    void refusedBatchIsAcceptedAfterItsRefusals();
    void resultsArriveOnTheGatewaysThread();
    void resultsForADestroyedGatewayAreDropped();
};

// Each config entry is a "key=value" line for the practice library. In the last row the sender
// name has 20 syllables and comes back with 15: at two bytes each these fill 30 of the 32 bytes,
// and a sixteenth would leave no room for the terminating zero.
void TestGateway::connecting_data()
{
    QTest::addColumn<QStringList>("config");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("log");

    // The log has a fixed order: the login line, three account lines, three payment lines. The
    // service number appears in both groups, so seeing it twice is expected.
    const QStringList account = {"  크로샷번호   = 0212345678", "  발송용이름   = 연습용",
                                 "  핸드폰번호   = 01012345678"};
    const QStringList money = {"  크로샷번호   = 0212345678", "  결제방법      = 23",
                               "  현재잔액      = 100000"};
    QTest::newRow("good password") << QStringList() << "practice"
                                   << "practice" << true
                                   << QStringList{"로그인   : (XR)성공"} + account + money;
    // A refused login ends the log after its first line; neither account nor payment is asked for.
    QTest::newRow("wrong password") << QStringList() << "practice"
                                    << "guess" << false
                                    << QStringList{"로그인   : (XR)잘못된 비밀번호(BIND)"};
    QTest::newRow("unknown id") << QStringList() << "nobody"
                                << "practice" << false << QStringList{"로그인   : (XR)등록안된 ID(BIND)"};
    // The account's texts come back in 32-byte buffers: 15 syllables and the terminating zero.
    QTest::newRow("Korean account, long name")
        << QStringList{"user=강남휘트니스", "password=비밀1234", "senderName=똠" + QString(19, u'가'),
                       "balance=-500"}
        << "강남휘트니스"
        << "비밀1234" << true << QStringList{"로그인   : (XR)성공",
                                             "  크로샷번호   = 0212345678",
                                             "  발송용이름   = 똠" + QString(14, u'가'),
                                             "  핸드폰번호   = 01012345678",
                                             "  크로샷번호   = 0212345678",
                                             "  결제방법      = 23",
                                             "  현재잔액      = -500"};
}

void TestGateway::connecting()
{
    QFETCH(QStringList, config);
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(bool, connected);
    QFETCH(QStringList, log);

    PracticeGateway practice;
    // Splits at the first '=' and keeps everything after it, so a value may contain '=' itself:
    // "balance=-500" gives "balance" and "-500".
    for (const QString &line : config)
        practice.set(line.section('=', 0, 0), line.section('=', 1));
    Gateway gateway;
    QString error;
    QVERIFY2(gateway.load(PracticeGateway::libraryPath(), &error), qPrintable(error));

    const ConnectOutcome outcome = connectAccount(gateway, practiceSettings(), userId, password);
    QCOMPARE(outcome.log, log);
    QCOMPARE(outcome.connected, connected);
    // The practice library's default payment state permits sending, so here the permission follows
    // the login. paymentCheck() covers the accounts where the two differ.
    QCOMPARE(outcome.sendAllowed, connected);
    QCOMPARE(outcome.message, QString());
    QCOMPARE(outcome.serviceNumber, connected ? "0212345678" : "");
}

// Sending is allowed for state 2 with payment methods 23 to 25. The other rows sit just outside:
// 22 and 26 on either side of the range, and states 1 and 3 with methods that would otherwise
// pass.
void TestGateway::paymentCheck_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("payMethod");
    QTest::addColumn<bool>("sendAllowed");

    QTest::newRow("2, 23") << 2 << 23 << true;
    QTest::newRow("2, 24") << 2 << 24 << true;
    QTest::newRow("2, 25") << 2 << 25 << true;
    QTest::newRow("2, 22") << 2 << 22 << false;
    QTest::newRow("2, 26") << 2 << 26 << false;
    QTest::newRow("1, 23") << 1 << 23 << false;
    QTest::newRow("3, 25") << 3 << 25 << false;
}

void TestGateway::paymentCheck()
{
    QFETCH(int, state);
    QFETCH(int, payMethod);
    QFETCH(bool, sendAllowed);

    PracticeGateway practice;
    practice.set("state", QString::number(state));
    practice.set("payMethod", QString::number(payMethod));
    Gateway gateway;
    QString error;
    QVERIFY2(gateway.load(PracticeGateway::libraryPath(), &error), qPrintable(error));

    const ConnectOutcome outcome = connectAccount(gateway, practiceSettings(), "practice", "practice");
    // An account that may not send is still logged in; the refusal shows in sendAllowed and in the
    // message.
    QVERIFY(outcome.connected);
    QCOMPARE(outcome.sendAllowed, sendAllowed);
    QCOMPARE(outcome.message, sendAllowed ? QString() : "전화요금 합산 청구 등록 후 이용하세요");
    QCOMPARE(outcome.log.value(5), "  결제방법      = " + QString::number(payMethod));
}

// The detail is what must follow the path in the error. Empty means nothing may follow; a lone
// "\r" means a further line follows whose wording is left open.
void TestGateway::missingGateway_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("detail");

    QTest::newRow("no file") << "x_msggate_r.so"
                             << "";
    QTest::newRow("not a library") << "notes.so"
                                   << "\r";
    // Qt's own core library loads properly but lacks the gateway's functions, so the error must
    // name the one that was not found.
    QTest::newRow("without the functions")
        << QLibraryInfo::path(QLibraryInfo::LibrariesPath) + "/libQt6Core.so.6"
        << "\r없는 함수 : fn_x_bind";
}

void TestGateway::missingGateway()
{
    QFETCH(QString, file);
    QFETCH(QString, detail);

    // The folder holds just notes.so, a text file that exists but cannot be loaded. The "no file"
    // row names a file that is not created here.
    QTemporaryDir dir;
    QFile notes(dir.filePath("notes.so"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a library\n");
    notes.close();
    const QString path = file.startsWith('/') ? file : dir.filePath(file);

    Gateway gateway;
    QString error;
    QVERIFY(!gateway.load(path, &error));
    QVERIFY(!gateway.isLoaded());
    QVERIFY2(error.startsWith(NotInstalled + path + detail), qPrintable(error));
    // startsWith() would also accept extra text after the path, so the row without a detail is
    // compared in full.
    if (detail.isEmpty())
        QCOMPARE(error, NotInstalled + path);

    // Nothing is carried out, and nothing breaks.
    const ConnectOutcome outcome = connectAccount(gateway, practiceSettings(), "practice", "practice");
    // The settings name a library that would load, yet the login fails: connectAccount() works
    // with the gateway as it was handed over.
    QVERIFY(!outcome.connected);
    QCOMPARE(outcome.message, "로그인 : 알수 없는 에러(F)");
    QVERIFY(gateway.submit(batch(1, 1, "홍길동:01012345678;")) != 1);
}

// Covers both ways of not being logged in: a refused bind() and an unbind() after a good one. In
// either state the calls return 2.
void TestGateway::callsNeedALogin()
{
    PracticeGateway practice;
    Gateway gateway;
    QString error;
    QVERIFY2(gateway.load(PracticeGateway::libraryPath(), &error), qPrintable(error));
    int result = -1;
    // A wrong password still returns 1, since the call itself went through; the refusal is the 17
    // in the result.
    QCOMPARE(gateway.bind("practice", "guess", Domain, &result), 1);
    QCOMPARE(result, 17);
    Gateway::UserInfo info;
    Gateway::MoneyStatus money;
    QCOMPARE(gateway.userInfo("practice", Domain, "000000000000", ClientAddress, &info, &result), 2);
    QCOMPARE(gateway.moneyStatus("practice", Domain, "0212345678", ClientAddress, &money, &result), 2);
    QCOMPARE(gateway.submit(batch(1, 1, "홍길동:01012345678;")), 2);

    loadAndBind(gateway);
    gateway.unbind("practice", "practice");
    QCOMPARE(gateway.submit(batch(1, 1, "홍길동:01012345678;")), 2);
    // Batches turned away for want of a login must leave no trace in the practice record.
    QVERIFY(practice.sentBatches().isEmpty());
}

void TestGateway::submitRecordsKoreanTexts()
{
    PracticeGateway practice;
    // Differs from "practice", which is also the user ID, so finding it in the record at the end
    // could only mean the password was written there.
    practice.set("password", "s3cret-pw");
    Gateway gateway;
    loadAndBind(gateway, "s3cret-pw");

    // "똠" is in CP949 but not in EUC-KR; "♡" and "\"" need care on the way too.
    Gateway::Submission sms = batch(1, 2, "홍길동:01012345678;김똠순:01099998888;");
    sms.subject = "회원 \"안내\"";
    sms.smsText = "내일은 휴관입니다 ♡ *^^*";
    QCOMPARE(gateway.submit(sms), 1);

    Gateway::Submission voice = batch(2, 1, "이영희:0311234567;");
    voice.kind = MessageKind::Voice;
    voice.subject = "설문";
    voice.reservation = "20240301100000";
    voice.replyNumber = "0319876543";
    voice.answerCount = 2;
    // batch() fills in a text message, which has to be emptied for the voice batch to be recorded
    // with "sms" blank.
    voice.smsText.clear();
    voice.voiceText = "동의하시면 1번을,\r\n아니면 2번을 누르십시오";
    QCOMPARE(gateway.submit(voice), 1);

    const QList<QJsonObject> sent = practice.sentBatches();
    QCOMPARE(sent.size(), 2);
    // Whole objects are compared, so a missing or additional key fails as well as a wrong value.
    QCOMPARE(sent[0], (QJsonObject{{"batch", 1},
                                   {"kind", "SMS"},
                                   {"reservation", "20240301091500"},
                                   {"reply", "0212345678"},
                                   {"subject", "회원 \"안내\""},
                                   {"answers", 0},
                                   {"count", 2},
                                   {"recipients", "홍길동:01012345678;김똠순:01099998888;"},
                                   {"sms", "내일은 휴관입니다 ♡ *^^*"},
                                   {"voice", ""}}));
    QCOMPARE(sent[1], (QJsonObject{{"batch", 2},
                                   {"kind", "TTS"},
                                   {"reservation", "20240301100000"},
                                   {"reply", "0319876543"},
                                   {"subject", "설문"},
                                   {"answers", 2},
                                   {"count", 1},
                                   {"recipients", "이영희:0311234567;"},
                                   {"sms", ""},
                                   {"voice", "동의하시면 1번을,\r\n아니면 2번을 누르십시오"}}));

    QFile record(practice.recordFile());
    QVERIFY(record.open(QIODevice::ReadOnly));
    QVERIFY(!record.readAll().contains("s3cret-pw"));
}

void TestGateway::refusedBatchIsAcceptedAfterItsRefusals()
{
    PracticeGateway practice;
    // Batch 2 is refused four times and accepted on the fifth attempt. Batch 1 is not affected.
    practice.set("refuse", "2x4");
    Gateway gateway;
    loadAndBind(gateway);

    QCOMPARE(gateway.submit(batch(1, 1, "홍길동:01012345678;")), 1);
    for (int refusal = 1; refusal <= 4; ++refusal)
        QCOMPARE(gateway.submit(batch(2, 1, "김철수:01022223333;")), 3);
    QCOMPARE(gateway.submit(batch(2, 1, "김철수:01022223333;")), 1);

    // The four refused attempts are not recorded, so five submissions of batch 2 leave a single
    // entry.
    const QList<QJsonObject> sent = practice.sentBatches();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent[0]["batch"].toInt(), 1);
    QCOMPARE(sent[1]["batch"].toInt(), 2);
}

void TestGateway::resultsArriveOnTheGatewaysThread()
{
    PracticeGateway practice;
    // Batch 1 is to end with service result 6, the others with 0. The price is per recipient, so
    // the charges below are 3 x 20 = 60, 2 x 20 = 40 and 20, and the failed batch is charged too.
    practice.set("fail", "1:6");
    practice.set("price", "20");
    practice.set("delayMs", "20");
    Gateway gateway;
    QList<Delivery> deliveries;
    connect(&gateway, &Gateway::batchResult, this, [&](int serviceResult, int batchNumber, int charge) {
        deliveries << Delivery{serviceResult, batchNumber, charge, QThread::currentThread()};
    });
    loadAndBind(gateway);

    QCOMPARE(gateway.submit(batch(1, 3, "가:01011111111;나:01022222222;다:01033333333;")), 1);
    QCOMPARE(gateway.submit(batch(2, 2, "라:01044444444;마:01055555555;")), 1);
    QCOMPARE(gateway.submit(batch(3, 1, "바:01066666666;")), 1);
    // Results already on their way still arrive after logging out.
    gateway.unbind("practice", "practice");

    // The handler runs while this macro processes events, so the deliveries are complete only
    // after it.
    QTRY_COMPARE(deliveries.size(), 3);
    // Each row holds service result, batch number and charge, in the order of submission.
    const int expected[3][3] = {{6, 1, 60}, {0, 2, 40}, {0, 3, 20}};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(deliveries[i].serviceResult, expected[i][0]);
        QCOMPARE(deliveries[i].batchNumber, expected[i][1]);
        QCOMPARE(deliveries[i].charge, expected[i][2]);
        QCOMPARE(deliveries[i].thread, thread());
    }
}

void TestGateway::resultsForADestroyedGatewayAreDropped()
{
    PracticeGateway practice;
    // With no delay the library calls back during the sleep below. That sleep blocks this thread
    // without processing events, which keeps the result queued until the gateway is deleted;
    // QTest::qWait() there would deliver it too early.
    practice.set("delayMs", "0");
    auto *first = new Gateway;
    loadAndBind(*first);
    QCOMPARE(first->submit(batch(1, 1, "홍길동:01012345678;")), 1);
    // The result is called back and queued for the first gateway, which goes before it is delivered.
    QThread::msleep(200);
    delete first;

    Gateway second;
    QSignalSpy results(&second, &Gateway::batchResult);
    // Processes events, so a leftover result that wrongly reached the second gateway would show up
    // in the spy.
    QTest::qWait(100);
    QCOMPARE(results.size(), 0);

    loadAndBind(second);
    QCOMPARE(second.submit(batch(2, 1, "김철수:01022223333;")), 1);
    QTRY_COMPARE(results.size(), 1);
    // Argument 1 of the signal is the batch number: the one result belongs to the second gateway's
    // own batch.
    QCOMPARE(results[0][1].toInt(), 2);
}

// Supplies an application object without a display, enough for queued signals. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGateway)
#include "test_gateway.moc"
