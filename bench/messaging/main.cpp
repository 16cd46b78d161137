// The recipients of a send read from mailing-list rows and cut into batches,
// timed run by run for a list of members (10,000 by default, the most one
// send reaches): names of three syllables, numbers written with dashes.
#include "bench/startup/Console.h"
#include "bench/startup/RunStats.h"
#include "messaging/core/Recipients.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>

using namespace messaging;

namespace {

// The three texts recipientFromRow takes, ready made so that the timed loop does no formatting of
// its own.
struct Row
{
    QString name;
    QString tel1;
    QString handphone;
};

// Builds the rows from a generator with a fixed seed, so repeated runs of the same program with
// the same count work on the same list and their times can be compared.
QList<Row> mailingList(int count)
{
    const QString family = "김이박최정강조윤장임";
    const QString given = "민서준지현우수영하은도윤예진성호";
    QRandomGenerator random(17);
    QList<Row> rows;
    for (int i = 0; i < count; ++i) {
        // One family syllable and two given ones, drawn independently, so names can repeat in a
        // long list.
        const QString name = QString(family[random.bounded(family.size())]) +
                             given[random.bounded(given.size())] + given[random.bounded(given.size())];
        // The upper bound of bounded() is exclusive: 100 to 999 and 1000 to 9999, which keeps the
        // digit groups at a fixed length.
        rows.append({name,
                     QString("02-%1-%2").arg(random.bounded(100, 1000)).arg(random.bounded(1000, 10000)),
                     QString("010-%1-%2").arg(random.bounded(1000, 10000)).arg(random.bounded(1000, 10000))});
    }
    return rows;
}

QString milliseconds(double value)
{
    return QString::number(value, 'f', 2) + " ms";
}

} // namespace

// Times three steps in each run: turning rows into recipients, then batching those same recipients
// once for SMS and once for voice.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Text that is not a number becomes 0 and is turned away by the check below.
    const int members = args.isEmpty() ? 10000 : args[0].toInt();
    constexpr int Runs = 9;
    if (members <= 0)
        return fail("usage: bench_send_batches [MEMBERS]");

    // Made once, outside the runs, so that making it is not timed and each run reads the same
    // rows.
    const QList<Row> rows = mailingList(members);
    QList<double> reading;
    QList<double> sms;
    QList<double> voice;
    SendBatches last;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A new list for each run, so the cost of growing it is counted every time.
        QList<Recipient> recipients;
        for (const Row &row : rows)
            if (const std::optional<Recipient> recipient =
                    recipientFromRow(row.name, row.tel1, row.handphone))
                recipients.append(*recipient);
        // Rows that gave no recipient were skipped, so the list may be shorter than the rows.
        reading.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        // Kept past the loop for the summary line, which therefore describes the SMS batches of
        // the last run.
        last = buildSendBatches(recipients, MessageKind::Sms, FirstNumber::Home);
        sms.append(timer.nsecsElapsed() / 1e6);

        timer.restart();
        // The result is dropped at the end of this statement, so freeing it falls inside the voice
        // time.
        buildSendBatches(recipients, MessageKind::Voice, FirstNumber::Home);
        voice.append(timer.nsecsElapsed() / 1e6);
    }

    out() << "members: " << members << ", batches: " << last.batches.size() << ", recipients: " << last.total
          << (last.overflow ? " (too many for one send)" : "") << Qt::endl;
    out() << "step                          best       median" << Qt::endl;
    // A negative width pads on the right, so the step names line up on the left and the times on
    // the right.
    const auto row = [](const QString &what, const QList<double> &times) {
        const RunStats stats = statsOf(times);
        out() << QString("%1 %2 %3")
                     .arg(what, -26)
                     .arg(milliseconds(stats.best), 10)
                     .arg(milliseconds(stats.median), 12)
              << Qt::endl;
    };
    row("recipients from the rows", reading);
    row("SMS batches", sms);
    row("voice batches", voice);
    // The peak of the whole process, not of one step.
    out() << "peak memory: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
