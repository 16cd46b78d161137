#include "messaging/core/SendRun.h"

#include "app/core/Amounts.h"
#include "messaging/core/GatewaySession.h"
#include "messaging/core/Recipients.h"

#include <QTimer>

using namespace app;

namespace messaging {

namespace {
constexpr int Accepted = 1;
constexpr int MaxRefusals = 3; // the fourth refusal gives the batch up
} // namespace

SendRun::SendRun(int batchCount, int waitMs, SubmitBatch submit, QObject *parent)
    : QObject(parent), m_batchCount(batchCount), m_waitMs(waitMs), m_submit(std::move(submit)),
      m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer); // the service is paced by the full wait
    connect(m_timer, &QTimer::timeout, this, &SendRun::submitNext);
}

void SendRun::start()
{
    if (m_running)
        return;
    m_running = true;
    m_current = 1;
    m_failures = 0;
    // Even the first batch waits for the event loop, so nothing is submitted or emitted inside
    // start(). With a count of 0 that first timeout emits finished(false).
    m_timer->start(0);
}

void SendRun::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_timer->stop();
    emit finished(true);
}

bool SendRun::isRunning() const
{
    return m_running;
}

void SendRun::submitNext()
{
    if (!m_running)
        return;
    if (m_current > m_batchCount) {
        m_running = false;
        emit finished(false);
        return;
    }
    const int batch = m_current;
    const int code = m_submit(batch);
    if (!m_running) // stopped while the gateway had the batch
        return;
    if (code == Accepted) {
        ++m_current;
        emit batchDone(batch);
        // Nothing to pace after the last batch.
        m_timer->start(m_current > m_batchCount ? 0 : m_waitMs);
        return;
    }
    emit logLine(QString("발송 [%1] : ").arg(batch) + gatewayResultText(code));
    if (++m_failures > MaxRefusals) {
        m_failures = 0;
        ++m_current;
        emit batchGivenUp(batch);
        emit batchDone(batch);
    }
    m_timer->start(0);
}

namespace {

// One line per failed batch, as the failure memo lists them.
void countFailed(SendTally &tally, const SendBatch &batch)
{
    if (!tally.failedRecipients.isEmpty())
        tally.failedRecipients += '\n';
    tally.failedRecipients += batch.text;
    tally.failure += batch.count;
}

} // namespace

QStringList applyBatchResult(SendTally &tally, const SendBatches &batches, int serviceResult, int batchNumber,
                             int charge)
{
    QStringList lines{"전송결과 : " + serviceResultText(serviceResult)};
    const QString number = QString("%1").arg(batchNumber, 3, 10, QChar('0'));
    if (batchNumber < 1 || batchNumber > batches.batches.size()) {
        lines << "  발송회차 = " + number + "  (이번 발송에 없는 회차)";
        return lines;
    }
    const SendBatch &batch = batches.batches.at(batchNumber - 1);
    if (serviceResult == 0) {
        lines << "  발송회차 = " + number + "  부과요금 = " + formatAmount(charge);
        tally.success += batch.count;
    } else {
        countFailed(tally, batch);
    }
    return lines;
}

QString applyGivenUpBatch(SendTally &tally, const SendBatches &batches, int batchNumber)
{
    if (batchNumber < 1 || batchNumber > batches.batches.size())
        return {};
    const SendBatch &batch = batches.batches.at(batchNumber - 1);
    countFailed(tally, batch);
    tally.givenUp += batch.count;
    return QString("발송 [%1] : 네 번 거부되어 보내지 않았습니다 (%2명, 전송실패 명단)")
        .arg(batchNumber)
        .arg(formatAmount(batch.count));
}

QString sendDoneText(const SendTally &tally)
{
    QString text = "전송요청을 완료하였습니다....";
    if (tally.givenUp > 0)
        text += QString("\r\r%1명에게는 보내지 못했습니다. \"전송실패 명단\"의 회원에게 다시 보내세요.")
                    .arg(formatAmount(tally.givenUp));
    return text;
}

} // namespace messaging
