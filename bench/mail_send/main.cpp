// One e-mail to many members through a real SMTP server on this computer
// (the tests' server: STARTTLS and a login on every connection) over twenty
// connections: the time until the last recipient is done, and the longest
// the event loop went without a turn meanwhile (how long a window would freeze).
#include "bench/startup/Console.h"
#include "messaging/core/MailCampaign.h"
#include "tests/support/SmtpTestServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sys/resource.h>

using namespace messaging;

namespace {

QString noticeBody()
{
    QString body = "<html><body><h3>키네트럼 피트니스 회원님께</h3>";
    for (int i = 0; i < 20; ++i)
        body += "<p>이번 달 셋째 주 토요일은 시설 점검으로 휴관합니다. 이용에 참고해 주세요.</p>";
    return body + "</body></html>";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? QString(argv[1]).toInt() : 1000;
    // A real server takes a while to accept each message (its checks for
    // spam and viruses); the local one answers at once unless told to wait.
    const int answerDelayMs = argc > 2 ? QString(argv[2]).toInt() : 0;
    if (count < 1 || answerDelayMs < 0)
        return fail("usage: bench_mail_send [RECIPIENTS] [ANSWER_DELAY_MS]");

    SmtpTestServer server({true, {}, answerDelayMs});
    if (!server.isListening())
        return fail("the SMTP test server did not start (python3-aiosmtpd, openssl)");
    QStringList recipients;
    for (int i = 1; i <= count; ++i)
        recipients << QString("member%1@members.kr").arg(i);

    MailCampaign campaign;
    int sent = 0;
    int failed = 0;
    bool done = false;
    QObject::connect(&campaign, &MailCampaign::sent, [&] { ++sent; });
    QObject::connect(&campaign, &MailCampaign::failed, [&] { ++failed; });
    QObject::connect(&campaign, &MailCampaign::finished, [&] { done = true; });

    QElapsedTimer sinceTurn;
    qint64 longestGap = 0;
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout,
                     [&] { longestGap = std::max(longestGap, sinceTurn.restart()); });
    turns.start(1);

    MailSettings settings;
    settings.caFile = server.caFile();
    const MailAccount account{server.server(), SmtpTestServer::user(), SmtpTestServer::password(),
                              "키네트럼 피트니스", "desk@kinetrum-club.com"};
    QElapsedTimer elapsed;
    elapsed.start();
    sinceTurn.start();
    QString error;
    if (!campaign.start(account, settings, {"이번 달 휴관 안내", noticeBody(), true, {}}, recipients, &error))
        return fail(error);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double seconds = elapsed.elapsed() / 1000.0;

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out() << QString("%1 recipients, %2 connections, server answers after %3 ms: %4 s (%5 a second), "
                     "%6 sent, %7 failed")
                 .arg(count)
                 .arg(MailCampaign::Connections)
                 .arg(answerDelayMs)
                 .arg(seconds, 0, 'f', 2)
                 .arg(count / seconds, 0, 'f', 0)
                 .arg(sent)
                 .arg(failed)
          << Qt::endl;
    out() << QString("messages the server stored: %1").arg(server.messages().size()) << Qt::endl;
    out() << QString("longest event-loop gap: %1 ms").arg(longestGap) << Qt::endl;
    out() << QString("peak memory: %1 MB").arg(usage.ru_maxrss / 1024.0, 0, 'f', 1) << Qt::endl;
    return sent == count ? 0 : 1;
}
