// A send to 10,000 members (100 batches) through the practice gateway, the
// message window driven as the desk drives it: the time until the last batch
// is submitted and until the last result is counted, and the longest the
// event loop went without a turn meanwhile (how long the window froze).
#include "app/core/Amounts.h"
#include "app/ui/Msg.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "messaging/ui/RecipientPage.h"
#include "messaging/ui/SmsPage.h"
#include "messaging/ui/TFrmXroshot.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

using namespace app;
using namespace messaging;

namespace {

// Answers every message at once and keeps its text.
class QuietMessages : public MessageBackend
{
public:
    // Every text shown or asked, in order. main() finds out from this list that the send has
    // finished.
    QStringList shown;
    // Returns at once, so no dialog waits for a click that nobody will make.
    void show(QWidget *, Kind, const QString &text) override { shown << text; }
    // Records the question and answers no.
    bool ask(QWidget *, Kind, const QString &text) override
    {
        shown << text;
        return false;
    }
    // Input and file choices behave as if cancelled: they return false and leave the output
    // arguments untouched.
    bool input(QWidget *, const QString &, const QString &, QString *) override { return false; }
    bool chooseFile(QWidget *, const QString &, const QString &, QString *) override { return false; }
    bool chooseSaveFile(QWidget *, const QString &, const QStringList &, QString *, int *) override
    {
        return false;
    }
};

// The QFile closes when it goes out of scope, so the text is flushed before anyone else opens the
// path. Writing an empty text returns 0 and still counts as success.
bool writeFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// Inserts all the members as one batch in one transaction. The result is read from the error text,
// so *error must be empty on entry.
bool addMembers(int count, QString *error)
{
    QVariantList gono;
    QVariantList name;
    QVariantList handphone;
    for (int i = 1; i <= count; ++i) {
        // Padded to six digits, 42 becoming 000042, so that sorting Gono as text also sorts it by
        // number.
        gono << QString("%1").arg(i, 6, 10, QChar('0'));
        name << QString("회원%1").arg(i);
        // Gives every member a different number: 1 becomes 010-1000-0001, 9999 becomes
        // 010-1000-9999, and 10000 carries over to 010-1001-0000.
        handphone << QString("010-%1-%2").arg(1000 + i / 10000).arg(i % 10000, 4, 10, QChar('0'));
    }
    // One commit for all the rows instead of one for each.
    Dm->Database.transaction();
    QSqlQuery q(Dm->Database);
    q.prepare("INSERT INTO Gomast (Gono, Name, HandPhone, Dmyn) VALUES (?, ?, ?, '발송함')");
    // execBatch takes one entry from each list per row, so the lists must be equally long and
    // bound in the order of the question marks.
    q.addBindValue(gono);
    q.addBindValue(name);
    q.addBindValue(handphone);
    // Either the batch or the commit may have failed, so the texts of both are joined.
    if (!q.execBatch() || !Dm->Database.commit())
        *error = q.lastError().text() + Dm->Database.lastError().text();
    return error->isEmpty();
}

// Runs the event loop until done() holds; false after timeoutMs.
template <class Done> bool waitFor(Done done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        // Checked only after done() was false, so a condition that already holds succeeds without
        // a turn of the event loop.
        if (waited.elapsed() > timeoutMs)
            return false;
        // The 50 ms cap returns control to the condition and the time limit even while events keep
        // coming.
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

} // namespace

// Builds a throwaway club, logs the window in, reads the list and presses the send button, then
// watches the window from outside: the message texts tell when submitting is over, the total label
// when the results are in.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const int members = args.value(0, "10000").toInt();
    const int waitMs = args.value(1, "20").toInt();
    if (members <= 0 || members > 10000 || waitMs < 0)
        return fail("usage: bench_messaging_send [MEMBERS (at most 10000)] [WAIT_MS between batches]");

    // Declared before the database module and the window, so it is destroyed after them and the
    // folder is removed last.
    QTemporaryDir dir;
    const QString gatewayConfig = dir.filePath("practice-gateway.ini");
    if (!writeFile(gatewayConfig, "delayMs=1\n") ||
        !writeFile(dir.filePath("Kinetrum.ini"), QString("[Xroshot]\nLibrary=%1\nBatchWait=%2\nTimeServer=\n")
                                                     .arg(KINETRUM_PRACTICE_GATEWAY_LIBRARY)
                                                     .arg(waitMs)))
        return fail("cannot write the settings in " + dir.path());
    // Set before the window exists, and so before the login below.
    qputenv("KINETRUM_PRACTICE_GATEWAY", QFile::encodeName(gatewayConfig));
    TDm dm;
    QString error;
    // The members are added only if the club opened.
    if (!openClub(dir.path(), dm, &error) || !addMembers(members, &error))
        return fail(error);
    // Tel1 was not filled in by addMembers, so the mobile number is the only one these rows have.
    Dm->DmQuery->setSql("SELECT Gono, Name, Tel1, HandPhone FROM Gomast ORDER BY Gono");
    if (!Dm->DmQuery->open())
        return fail(Dm->DmQuery->lastError());
    QuietMessages messages;
    // Installed before the window is made, so that its messages go to the recorder from the start.
    Msg::setBackend(&messages);

    TFrmXroshot window(nullptr);
    window.show();
    window.UserIDEdit->setText("practice");
    window.UserPwdEdit->setText("practice");
    window.BindBtnClick();
    // Tested straight after the click: an enabled send button is the sign that the login worked.
    if (!window.smsPage->btnSendSms->isEnabled())
        return fail("the practice gateway refused the login: " + window.OutputEdit->toPlainText());
    QElapsedTimer reading;
    reading.start();
    window.recipientPage->readMailingList();
    const double readMs = reading.nsecsElapsed() / 1e6;
    window.smsPage->edtSmsSubject->setText("안내");
    window.smsPage->CallbackSms->setText("0212345678");
    window.smsPage->edtSMS->setPlainText("이번 주 토요일은 휴관입니다.");

    // A turn of the event loop every millisecond while nothing holds it up.
    QElapsedTimer sinceTurn;
    // In nanoseconds, converted to milliseconds only when printed.
    qint64 longestGap = 0;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        // Anything that holds the event loop delays this timeout, so the time since the previous
        // one is the length of the hold-up. An idle loop gives about 1 ms.
        longestGap = std::max(longestGap, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });
    // contains() compares whole strings, so this must match the window's closing message to the
    // last dot.
    const QString done = "전송요청을 완료하였습니다....";
    // Compared with the text of the total label, so it must be formatted the way the window
    // formats it.
    const QString everyone = formatAmount(members);
    QElapsedTimer sending;
    sending.start();
    // Started before the click, so work done inside the click itself counts as part of the first
    // gap.
    sinceTurn.start();
    heartbeat.start();
    window.smsPage->btnSendSms->click();
    // Two minutes plus 100 waits between batches: with 20 ms that is 122,000 ms. Each of the two
    // waits below gets the full limit.
    const int limit = 120000 + 100 * waitMs;
    if (!waitFor([&] { return messages.shown.contains(done); }, limit))
        return fail("the send did not finish: " + window.OutputEdit->toPlainText().right(500));
    const double submittedMs = sending.nsecsElapsed() / 1e6;
    if (!waitFor([&] { return window.dsptotal->text() == everyone; }, limit))
        return fail("results for " + window.dsptotal->text() + " of " + everyone + " members");
    // The same timer still runs from the click, so this figure includes the submitting time.
    const double resultsMs = sending.nsecsElapsed() / 1e6;
    heartbeat.stop();

    // Rounds up to whole batches of 100: 250 members give 349 / 100 = 3.
    const int batches = (members + 99) / 100;
    out() << QString("%1 members, %2 batches, %3 ms between batches").arg(members).arg(batches).arg(waitMs)
          << Qt::endl;
    out() << QString("reading the list          %1 ms").arg(readMs, 0, 'f', 1) << Qt::endl;
    // The waits are calculated, not measured: 100 batches have 99 waits between them, 1980 ms at
    // 20 ms each.
    out() << QString("all batches submitted     %1 ms (the waits between them: %2 ms)")
                 .arg(submittedMs, 0, 'f', 1)
                 .arg((batches - 1) * waitMs)
          << Qt::endl;
    out() << QString("all results counted       %1 ms").arg(resultsMs, 0, 'f', 1) << Qt::endl;
    out() << QString("longest event-loop gap    %1 ms").arg(longestGap / 1e6, 0, 'f', 1) << Qt::endl;
    out() << QString("success %1, failure %2").arg(window.dspsucess->text(), window.dspfaild->text())
          << Qt::endl;
    out() << "peak memory " << megabytes(peakKb()) << Qt::endl;
    window.reject();
    // The recorder is a local object, so the pointer to it is taken back before it is destroyed.
    Msg::setBackend(nullptr);
    return 0;
}
