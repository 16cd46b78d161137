#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

namespace messaging {

// Submits batches 1..count one by one without holding up the screen: after
// an accepted batch it waits waitMs on a timer; a refused batch is logged and
// submitted again until it has been refused four times in a row, then
// skipped. (An accepted batch does not reset that count.)
class SendRun : public QObject
{
    Q_OBJECT
public:
    // submit returns the gateway's return value for a batch number (1 = accepted).
    using SubmitBatch = std::function<int(int batchNumber)>;

    SendRun(int batchCount, int waitMs, SubmitBatch submit, QObject *parent = nullptr);

    void start();
    // Stops before the next submission; finished(true) follows.
    void stop();
    bool isRunning() const;

signals:
    void logLine(const QString &line);  // "발송 [n] : " + the gateway result text
    void batchDone(int batchNumber);    // accepted or given up
    void batchGivenUp(int batchNumber); // refused the fourth time: its recipients get nothing
    void finished(bool stopped);

private:
    void submitNext();

    int m_batchCount = 0;
    int m_waitMs = 0;
    SubmitBatch m_submit;
    QTimer *m_timer = nullptr;
    int m_current = 1;
    int m_failures = 0;
    bool m_running = false;
};

// What the results of a send add up to: the recipients of delivered and of
// failed batches, and the failed batches' recipient texts.
struct SendTally
{
    int success = 0;
    int failure = 0;          // the recipients of failed batches, those given up among them
    int givenUp = 0;          // the recipients of batches the gateway refused four times
    QString failedRecipients; // the failed batches' recipient texts, a line each
};

struct SendBatches;

// Counts one callback result into tally and returns the log lines it makes.
QStringList applyBatchResult(SendTally &tally, const SendBatches &batches, int serviceResult, int batchNumber,
                             int charge);
// Counts a batch the gateway refused four times as failed, and returns its log line.
QString applyGivenUpBatch(SendTally &tally, const SendBatches &batches, int batchNumber);
// The closing message of a send: "전송요청을 완료하였습니다...." and, when
// batches were given up, how many recipients got nothing.
QString sendDoneText(const SendTally &tally);

} // namespace messaging
