/*
 * Exercises a run that hands numbered batches to a message gateway one after another, and the
 * tally kept from the results that come back later. A scripted gateway serves as the run's submit
 * callback and records the order of calls, while signal spies record what the run announces. The
 * spies are set up before start(), and the tests then wait in the event loop, because the run
 * submits from there and not inside start(). The tally tests need no event loop: they pass result
 * codes straight to applyBatchResult().
 */
#include "messaging/core/Recipients.h"
#include "messaging/core/SendRun.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace messaging;

namespace {

using Answers = QMap<int, QList<int>>;

constexpr int Accepted = 1;
constexpr int DataError = 3; // "크로샷 데이타 전송 에러(F)"

// A gateway answering each submission of a batch from its own list of return
// values (accepted once the list runs out), remembering the order of calls.
struct ScriptedGateway
{
    // Keyed by batch number, counted from 1. Each list is used up from the front, so a batch's
    // second submission gets its second entry.
    Answers answers;
    QList<int> submitted;

    SendRun::SubmitBatch submitter()
    {
        // Keeps a pointer to this gateway, so the gateway must outlive the run; the tests declare
        // it before the run for that reason.
        return [this](int batch) {
            submitted.append(batch);
            // The reference matters: takeFirst() has to shorten the stored list, or a refused
            // batch would get the same answer for ever.
            QList<int> &left = answers[batch];
            return left.isEmpty() ? Accepted : left.takeFirst();
        };
    }
};

QList<int> intsOf(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}

QStringList textsOf(const QSignalSpy &spy)
{
    QStringList values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toString());
    return values;
}

// The first batch takes 100 of the 250 members and the other two share 150, figures the tally test
// counts on.
SendBatches threeBatches()
{
    QList<Recipient> members;
    for (int i = 1; i <= 250; ++i)
        members.append({"회원" + QString::number(i), QString("010%1").arg(i, 8, 10, QChar('0')), {}, true});
    return buildSendBatches(members, MessageKind::Sms, FirstNumber::Home);
}

} // namespace

class TestSendRun : public QObject
{
    Q_OBJECT
private slots:
    void refusedBatches_data();
    void refusedBatches();
    void waitsWithoutBlocking();
    void stopBeforeTheNextSubmission();
    void stopWhileTheGatewayHasTheBatch();
    void countsCallbackResults();
    void resultForAnUnknownBatch();
};

// Refusals add up across batches: three for batch 1 and one for batch 2 make four, so batch 2 is
// given up at its first refusal.
void TestSendRun::refusedBatches_data()
{
    QTest::addColumn<int>("batchCount");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QList<int>>("submitted");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<QList<int>>("givenUp");

    const QString refused2 = "발송 [2] : 크로샷 데이타 전송 에러(F)";
    QTest::newRow("refused four times, then skipped")
        << 3 << Answers{{2, {DataError, DataError, DataError, DataError}}} << QList<int>{1, 2, 2, 2, 2, 3}
        << QStringList(4, refused2) << QList<int>{2};
    QTest::newRow("refused three times, then accepted")
        << 3 << Answers{{2, {DataError, DataError, DataError}}} << QList<int>{1, 2, 2, 2, 2, 3}
        << QStringList(3, refused2) << QList<int>{};
    // An accepted batch keeps the refusals counted before it.
    QTest::newRow("refusals carry over an accepted batch")
        << 3 << Answers{{1, {6, 6, 6}}, {2, {5}}} << QList<int>{1, 1, 1, 1, 2, 3}
        << QStringList{"발송 [1] : 크로샷 응답 없음(F)", "발송 [1] : 크로샷 응답 없음(F)",
                       "발송 [1] : 크로샷 응답 없음(F)", "발송 [2] : 크로샷에 접속 에러(F)"}
        << QList<int>{2};
    // A code without a text of its own is still a refusal. The list is then used up, so the second
    // submission is accepted.
    QTest::newRow("unknown gateway code") << 1 << Answers{{1, {42}}} << QList<int>{1, 1}
                                          << QStringList{"발송 [1] : 알수 없는 에러(F)"} << QList<int>{};
    QTest::newRow("nothing to send") << 0 << Answers{} << QList<int>{} << QStringList{} << QList<int>{};
}

void TestSendRun::refusedBatches()
{
    QFETCH(int, batchCount);
    QFETCH(Answers, answers);
    ScriptedGateway gateway{answers, {}};
    SendRun run(batchCount, 0, gateway.submitter());
    QSignalSpy log(&run, &SendRun::logLine);
    QSignalSpy done(&run, &SendRun::batchDone);
    QSignalSpy givenUp(&run, &SendRun::batchGivenUp);
    QSignalSpy finished(&run, &SendRun::finished);

    run.start();

    // wait() reports an emission that arrives while it waits, so finished has to come after
    // start() has returned, even for a run of no batches.
    QVERIFY(finished.wait(5000));
    QTEST(gateway.submitted, "submitted");
    QTEST(textsOf(log), "log");
    QTEST(intsOf(givenUp), "givenUp");
    QList<int> everyBatch;
    for (int i = 1; i <= batchCount; ++i)
        everyBatch.append(i);
    // A batch given up is reported as done too, so batchDone counts from 1 to the last batch
    // without a gap.
    QCOMPARE(intsOf(done), everyBatch);
    QCOMPARE(finished.size(), 1);
    // The argument tells whether the run was stopped; here it came to its own end.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!run.isRunning());
}

void TestSendRun::waitsWithoutBlocking()
{
    constexpr int WaitMs = 300;
    ScriptedGateway gateway{{{2, {DataError}}}, {}};
    QList<qint64> submittedAt;
    QElapsedTimer clock;
    int ticksBetween = 0;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticksBetween; });
    // Wraps the scripted submitter to note the time of each call. A new submitter() each time does
    // no harm, as they all share the gateway's lists.
    SendRun run(3, WaitMs, [&](int batch) {
        submittedAt.append(clock.elapsed());
        return gateway.submitter()(batch);
    });
    QSignalSpy finished(&run, &SendRun::finished);

    clock.start();
    ticker.start();
    run.start();
    QVERIFY(run.isRunning());
    QVERIFY(gateway.submitted.isEmpty()); // start() returns before the first submission

    QVERIFY(finished.wait(5000));
    QCOMPARE(gateway.submitted, (QList<int>{1, 2, 2, 3}));
    QVERIFY(submittedAt[1] - submittedAt[0] >= WaitMs); // after an accepted batch
    QVERIFY(submittedAt[2] - submittedAt[1] < WaitMs);  // a refused one goes again at once
    QVERIFY(submittedAt[3] - submittedAt[2] >= WaitMs);
    QVERIFY(clock.elapsed() - submittedAt[3] < WaitMs); // no wait after the last batch
    // Two waits of 300 ms with a tick every 10 ms would give 60 ticks; half of them, 30, is
    // enough, which leaves room for a slow machine.
    QVERIFY(ticksBetween >= 2 * WaitMs / 10 / 2);       // the event loop ran all along
}

void TestSendRun::stopBeforeTheNextSubmission()
{
    ScriptedGateway gateway;
    SendRun run(3, 100, gateway.submitter());
    QSignalSpy finished(&run, &SendRun::finished);
    // Stops 20 ms after batch 1 is done, well inside the 100 ms wait before batch 2.
    QObject::connect(&run, &SendRun::batchDone, &run, [&](int batch) {
        if (batch == 1)
            QTimer::singleShot(20, &run, &SendRun::stop);
    });

    run.start();

    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    // Waits past the moment batch 2 was due, so a timer still running would show as a second
    // submission or a second finished.
    QTest::qWait(250);
    QCOMPARE(gateway.submitted, QList<int>{1});
    QCOMPARE(finished.size(), 1);
    QVERIFY(!run.isRunning());
}

void TestSendRun::stopWhileTheGatewayHasTheBatch()
{
    QList<int> submitted;
    // The callback is built before the run exists, so it reaches the run through a pointer that is
    // set before start().
    SendRun *running = nullptr;
    SendRun run(3, 0, [&](int batch) {
        submitted.append(batch);
        // Stops while the run is still waiting for this very answer; the refusal returned next is
        // neither logged nor tried again.
        running->stop();
        return DataError;
    });
    running = &run;
    QSignalSpy log(&run, &SendRun::logLine);
    QSignalSpy finished(&run, &SendRun::finished);

    run.start();

    QVERIFY(finished.wait(5000));
    QTest::qWait(50);
    QCOMPARE(submitted, QList<int>{1});
    QCOMPARE(finished.size(), 1);
    QVERIFY(log.isEmpty());
}

void TestSendRun::countsCallbackResults()
{
    const SendBatches batches = threeBatches();
    SendTally tally;

    // The arguments after the batches are the result code, the batch number and the charge. Code 0
    // adds the batch's members to the successes, the other codes used here to the failures.
    QCOMPARE(applyBatchResult(tally, batches, 0, 1, 2000),
             (QStringList{"전송결과 : (XR)성공", "  발송회차 = 001  부과요금 = 2,000"}));
    QCOMPARE(applyBatchResult(tally, batches, 7, 2, 0), QStringList{"전송결과 : (XR)크로샷 머니 부족"});
    QCOMPARE(applyBatchResult(tally, batches, 6, 3, 0),
             QStringList{"전송결과 : (XR)데이타 오류 혹은 일반적인 실패"});

    QCOMPARE(tally.success, 100);
    QCOMPARE(tally.failure, 150);
    // Batch number n is entry n - 1 of the list, so results for 2 and 3 leave the texts of entries
    // 1 and 2.
    QCOMPARE(tally.failedRecipients, batches.batches[1].text + '\n' + batches.batches[2].text);
    QVERIFY(tally.failedRecipients.startsWith("회원101:01000000101;"));
}

void TestSendRun::resultForAnUnknownBatch()
{
    const SendBatches batches = threeBatches();
    SendTally tally;

    // Valid numbers are 1 to 3; these lie just past both ends and below zero. The result is still
    // worded, but nothing is counted.
    for (const int batch : {0, 4, -1}) {
        const QStringList lines = applyBatchResult(tally, batches, 6, batch, 0);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], "전송결과 : (XR)데이타 오류 혹은 일반적인 실패");
    }
    applyBatchResult(tally, batches, 0, 4, 500);

    QCOMPARE(tally.success, 0);
    QCOMPARE(tally.failure, 0);
    QVERIFY(tally.failedRecipients.isEmpty());
}

QTEST_GUILESS_MAIN(TestSendRun)
#include "test_send_run.moc"
