#include "messaging/core/MailCampaign.h"

#include "messaging/core/MailMime.h"
#include "messaging/core/SmtpServer.h"
#include "messaging/core/TrustStore.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QSet>

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace messaging {

namespace {

constexpr long ConnectSeconds = 60;
// The club's mailer gave up on a connection silent for 200 seconds.
constexpr long StalledSeconds = 200;

// The command a server reply answers.
enum class Command
{
    None,
    Mail,
    Recipient,
    Auth,
    Other
};

Command commandOf(const QByteArray &line)
{
    const QByteArray verb = line.left(4).toUpper();
    if (verb == "MAIL")
        return Command::Mail;
    if (verb == "RCPT")
        return Command::Recipient;
    if (verb == "AUTH")
        return Command::Auth;
    return Command::Other;
}

// libcurl passes a length and no terminating zero, and one block may hold several lines.
// "250-SIZE\r\n250 OK\r\n" becomes "250-SIZE" and "250 OK": trimming takes the carriage returns,
// and the empty piece after the last line feed is left out.
QList<QByteArray> protocolLines(const char *data, size_t size)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : QByteArray(data, qsizetype(size)).split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// The function-local static runs the global initialisation once, however many campaigns are
// constructed. The constructor calls it, so it is done before any worker creates a handle.
void initialiseCurlOnce()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

// Each slot is a thread of its own with one connection, kept from recipient
// to recipient: libcurl waits for the server's answer to a message without
// returning, so slots sharing a thread would wait for each other and the
// screen with them. What the threads report reaches the campaign's thread
// as queued events.
struct CampaignRun
{
    MailCampaign *campaign = nullptr;

    // Only on the campaign's thread.
    bool running = false;
    // Moves on at a start, a stop and a normal end: a run numbered 5 leaves 6 behind and the next
    // start makes 7, so two runs never share a number.
    int generation = 0; // events of an earlier or stopped run are dropped
    int busyWorkers = 0;
    std::vector<std::thread> workers;

    // Read by the workers, written only while none runs.
    MailAccount account;
    MailSettings settings;
    SmtpEndpoint endpoint;
    QString certificates; // empty when the connection stays plain
    PreparedMail mail;

    // Shared.
    mutable std::mutex mutex;
    QStringList queue;
    // The sockets open at the moment, kept so that shutConnections can wake a worker blocked on
    // one.
    QSet<curl_socket_t> openSockets;
    std::atomic<bool> stopping{false};
    // Bytes moved for each slot's current recipient. Atomic, so the campaign's thread can read
    // them without taking the mutex.
    std::array<std::atomic<qint64>, MailCampaign::Connections> activity{};

    void post(int runGeneration, std::function<void()> event);
    void work(int slot, QString address, int runGeneration);
    void shutConnections();
    void endWorkers();
    void workerDone(int runGeneration);
};

// One recipient's transfer on a slot's connection.
struct Transfer
{
    CampaignRun *run = nullptr;
    int slot = 0;
    int generation = 0;
    Command lastCommand = Command::None;
    bool inAuthentication = false; // lines sent now carry credentials
    int replyCode = 0;             // the first refusal (4xx, 5xx): later replies end the session
    QString replyText;
};

// Testing stopping and recording the socket happen under one lock. A socket is therefore either in
// the set before shutConnections walks it, or never opened; without that, one opened during a stop
// could keep its worker waiting.
curl_socket_t onOpenSocket(void *run, curlsocktype, curl_sockaddr *address)
{
    auto *campaignRun = static_cast<CampaignRun *>(run);
    const std::lock_guard lock(campaignRun->mutex);
    if (campaignRun->stopping)
        return CURL_SOCKET_BAD;
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        campaignRun->openSockets.insert(socket);
    return socket;
}

// The socket leaves the set before it is closed, under the same lock. Otherwise shutConnections
// could shut a descriptor number the system had already given to something else.
int onCloseSocket(void *run, curl_socket_t socket)
{
    auto *campaignRun = static_cast<CampaignRun *>(run);
    const std::lock_guard lock(campaignRun->mutex);
    campaignRun->openSockets.remove(socket);
    return ::close(socket);
}

// A non-zero return makes libcurl abort the transfer, which ends a worker that has no socket to be
// woken by yet.
int onProgress(void *run, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<CampaignRun *>(run)->stopping ? 1 : 0;
}

// Follows the dialogue one line at a time: logs it, remembers which command was sent last, keeps
// the first refusal for the failure report and derives the slot's state. It runs on the worker's
// thread, so signals go through post.
void protocolLine(Transfer *transfer, curl_infotype type, const QByteArray &line)
{
    CampaignRun *run = transfer->run;
    MailCampaign *campaign = run->campaign;
    const QString prefix = QString("[%1] ").arg(transfer->slot + 1);
    const auto log = [&](const QString &text) {
        run->post(transfer->generation, [campaign, text] { emit campaign->logMessage(text); });
    };
    if (type == CURLINFO_HEADER_OUT) {
        const Command command = commandOf(line);
        if (command == Command::Auth) {
            transfer->inAuthentication = true;
            // The mechanism only: an initial response carries the credentials.
            log(prefix + "> " + QString::fromLatin1(line.split(' ').mid(0, 2).join(' ')));
        } else if (!transfer->inAuthentication) {
            log(prefix + "> " + QString::fromUtf8(line));
        }
        // A line sent while authentication is open answers a server challenge. It is not logged,
        // and it counts as part of AUTH even if its text happens to resemble another command.
        transfer->lastCommand = transfer->inAuthentication ? Command::Auth : command;
        return;
    }

    log(prefix + "< " + QString::fromUtf8(line));
    // "250-SIZE" has a dash after the code, so it is logged and nothing more; "250 OK" completes
    // the reply and is evaluated below.
    const int code = line.left(3).toInt();
    if (line.size() > 3 && line[3] == '-')
        return; // more lines of the same reply follow
    // "550 User unknown" gives code 550 and the text "User unknown". The zero test keeps this
    // first refusal when later replies also carry an error code.
    if (code >= 400 && transfer->replyCode == 0) {
        transfer->replyCode = code;
        transfer->replyText = QString::fromUtf8(line.mid(4)).trimmed();
    }
    // 334 asks for more credentials, so the lines that follow must stay out of the log. Any other
    // complete reply ends the exchange, successful or not.
    if (code != 334)
        transfer->inAuthentication = false;

    // The last command decides what a code means: 220 before any command is the server's greeting,
    // but 220 after STARTTLS is not and sets no state. On a connection kept from the previous
    // recipient there is no new greeting.
    QString state;
    if (code == 220 && transfer->lastCommand == Command::None)
        state = "Connected!!";
    else if (code == 250 && transfer->lastCommand == Command::Mail)
        state = "MailFrom OK!!";
    else if (code == 250 && transfer->lastCommand == Command::Recipient)
        state = "Email Valid!!";
    if (!state.isEmpty()) {
        run->post(transfer->generation,
                  [campaign, slot = transfer->slot, state] { emit campaign->slotState(slot, state); });
    }
}

// libcurl calls this on the worker's thread for everything it sends and receives. Its own remarks
// are skipped, so the activity count reflects traffic only; message data is counted but not
// logged.
int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *transferPointer)
{
    auto *transfer = static_cast<Transfer *>(transferPointer);
    if (type == CURLINFO_TEXT)
        return 0;
    transfer->run->activity[size_t(transfer->slot)] += qint64(size);
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT) {
        for (const QByteArray &line : protocolLines(data, size))
            protocolLine(transfer, type, line);
    }
    return 0;
}

// The connection's settings, the same for every recipient of the slot.
void setUpConnection(CURL *easy, CampaignRun *run, std::array<char, CURL_ERROR_SIZE> *errorText)
{
    const MailAccount &account = run->account;
    const SmtpEndpoint &endpoint = run->endpoint;
    curl_easy_setopt(easy, CURLOPT_URL, endpoint.url.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, ('<' + run->mail.senderAddress + '>').constData());
    curl_easy_setopt(easy, CURLOPT_USERNAME, account.userId.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    // The password goes only over an encrypted connection, unless the club
    // allowed a server on this computer to be spoken to plainly.
    const bool plainAllowed = run->settings.allowPlainLocal && endpoint.onThisComputer;
    if (!endpoint.implicitTls)
        curl_easy_setopt(easy, CURLOPT_USE_SSL, long(plainAllowed ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!run->certificates.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, QFile::encodeName(run->certificates).constData());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText->data());
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, run);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, run);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, run);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onDebug);
}

} // namespace

// Adds nothing: the callbacks above work on the plain CampaignRun and need not name the class's
// nested type.
struct MailCampaign::Run : CampaignRun
{
};

void CampaignRun::post(int runGeneration, std::function<void()> event)
{
    QMetaObject::invokeMethod(
        campaign,
        [this, runGeneration, event = std::move(event)] {
            // Tested when the event runs, not when it is posted, so events already waiting at the
            // moment of a stop are dropped as well. Both values are touched only on the campaign's
            // thread and need no lock.
            if (running && generation == runGeneration)
                event();
        },
        Qt::QueuedConnection);
}

// The body of one worker thread. The handle is kept across the loop so that its connection can be
// reused; the mail parts, recipient list and headers are built anew for every address. A failure
// is reported and the loop goes on with the next address.
void CampaignRun::work(int slot, QString address, int runGeneration)
{
    std::array<char, CURL_ERROR_SIZE> errorText{};
    CURL *easy = curl_easy_init();
    setUpConnection(easy, this, &errorText);
    while (!address.isEmpty()) {
        Transfer transfer;
        transfer.run = this;
        transfer.slot = slot;
        transfer.generation = runGeneration;
        curl_mime *mime = buildMime(easy, mail);
        curl_slist *recipients = curl_slist_append(nullptr, ('<' + address.toLatin1() + '>').constData());
        curl_slist *headers = nullptr;
        for (const QByteArray &header : recipientHeaders(mail, address))
            headers = curl_slist_append(headers, header.constData());
        curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, recipients);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, mime);
        curl_easy_setopt(easy, CURLOPT_DEBUGDATA, &transfer);
        errorText.fill(0);
        activity[size_t(slot)] = 0;

        const CURLcode result = curl_easy_perform(easy);

        // The handle holds only a pointer to the mail parts, so it is cleared before they are
        // freed. Freeing has to wait until perform has returned.
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, nullptr);
        curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);

        if (result == CURLE_OK) {
            post(runGeneration, [this, slot] { emit campaign->slotState(slot, "Email Send......."); });
            post(runGeneration, [this, address] { emit campaign->sent(address); });
        } else {
            int code = int(result);
            QString text = QString::fromUtf8(curl_easy_strerror(result));
            // Tested before the reply code, because a server that rejects STARTTLS with a 502, for
            // instance, has set replyCode too, and its text would hide the real reason.
            if (result == CURLE_USE_SSL_FAILED) {
                text = "서버가 암호화 연결(STARTTLS)을 제공하지 않아 비밀번호를 보내지 않았습니다.";
            } else if (transfer.replyCode >= 400) {
                code = transfer.replyCode;
                text = transfer.replyText;
            }
            const QString detail = QString::fromUtf8(errorText.data());
            // Text and detail are filled in by one arg call, so a "%5" in the server's reply is
            // not taken for a placeholder. The address cannot hold a percent sign, as start has
            // checked its characters.
            const QString line = QString("[%1] %2 [%3-%4]%5")
                                     .arg(slot + 1)
                                     .arg(address)
                                     .arg(code)
                                     .arg(text, detail.isEmpty() ? QString() : " " + detail);
            post(runGeneration, [this, line] { emit campaign->logMessage(line); });
            post(runGeneration, [this, address, code, text] { emit campaign->failed(address, code, text); });
        }

        // Looking at stopping and taking an address are one step under the lock, so two workers
        // never get the same entry and none is taken once a stop has been flagged. An empty string
        // ends the loop.
        const std::lock_guard lock(mutex);
        address = stopping || queue.isEmpty() ? QString() : queue.takeFirst();
        if (!address.isEmpty())
            post(runGeneration, [this, slot, address] { emit campaign->slotStarted(slot, address); });
    }
    // The connection's QUIT, unless the campaign was stopped and its sockets shut.
    curl_easy_cleanup(easy);
    // Events from one thread arrive in the order posted, so a slot turns idle after its last
    // result. workerDone comes last of all, which places finished behind every result of the run.
    post(runGeneration, [this, slot] { emit campaign->slotIdle(slot); });
    post(runGeneration, [this, runGeneration] { workerDone(runGeneration); });
}

void CampaignRun::workerDone(int runGeneration)
{
    // With three workers the count goes 2, 1, 0, and only the third call gets past this test.
    if (--busyWorkers > 0)
        return;
    running = false;
    generation = runGeneration + 1;
    // Emitted after the state is settled, so a slot connected to finished may call start again at
    // once.
    emit campaign->finished();
}

void CampaignRun::shutConnections()
{
    // A message cut short this way is dropped by the server, never delivered.
    const std::lock_guard lock(mutex);
    // Set under the lock that onOpenSocket takes, so no new socket can slip in while the open ones
    // are being shut.
    stopping = true;
    // shutdown only wakes the worker blocked on the socket; closing stays with libcurl, through
    // onCloseSocket.
    for (const curl_socket_t socket : std::as_const(openSockets))
        ::shutdown(socket, SHUT_RDWR);
}

// Blocks until every worker thread has ended. The lock is released before the joins, since the
// workers need it to close their sockets. stopping is cleared only after the last join; earlier, a
// worker could miss it and carry on with the queue.
void CampaignRun::endWorkers()
{
    shutConnections();
    for (std::thread &worker : workers)
        worker.join();
    workers.clear();
    stopping = false;
}

MailCampaign::MailCampaign(QObject *parent) : QObject(parent), m_run(std::make_unique<Run>())
{
    initialiseCurlOnce();
    m_run->campaign = this;
}

MailCampaign::~MailCampaign()
{
    // The threads use m_run and the campaign pointer, so they are joined before either goes away.
    // Destroying a std::thread that was not joined would also end the program.
    m_run->running = false;
    m_run->endWorkers();
}

bool MailCampaign::start(const MailAccount &account, const MailSettings &settings, const MailMessage &message,
                         const QStringList &recipients, QString *error)
{
    if (m_run->running) {
        *error = "메일을 보내는 중입니다.";
        return false;
    }
    SmtpEndpoint endpoint;
    if (!parseSmtpServer(account.server, &endpoint, error))
        return false;
    if (!isWellFormedEmail(account.senderAddress.trimmed())) {
        *error = QString("보낸 메일 주소가 올바르지 않습니다: %1").arg(account.senderAddress);
        return false;
    }
    QStringList addresses;
    for (const QString &recipient : recipients) {
        const QString address = recipient.trimmed();
        if (address.isEmpty())
            continue;
        // The addresses go into the protocol as they are: only checked ones.
        if (!isWellFormedEmail(address)) {
            *error = QString("받는 사람 주소가 올바르지 않습니다: %1").arg(address);
            return false;
        }
        addresses << address;
    }
    for (const QString &path : message.attachments) {
        const QFileInfo file(path);
        if (!file.isFile() || !file.isReadable()) {
            *error = QString("첨부 파일을 읽을 수 없습니다: %1").arg(path);
            return false;
        }
    }
    QString certificates;
    const bool plain = settings.allowPlainLocal && endpoint.onThisComputer && !endpoint.implicitTls;
    if (!plain && !certificateStore(settings.caFile, systemCertificateStores(), &certificates, error))
        return false;

    Run &run = *m_run;
    run.endWorkers(); // an earlier run's threads, already winding down
    run.account = account;
    run.settings = settings;
    run.endpoint = endpoint;
    run.certificates = certificates;
    run.mail = prepareMail(account, message);
    for (std::atomic<qint64> &bytes : run.activity)
        bytes = 0;
    const int runGeneration = ++run.generation;
    run.running = true;
    run.busyWorkers = 0;
    if (addresses.isEmpty()) {
        run.post(runGeneration, [&run, runGeneration] { run.workerDone(runGeneration); });
        return true;
    }
    const QStringList first = addresses.mid(0, Connections);
    run.queue = addresses.mid(first.size());
    run.busyWorkers = int(first.size());
    for (int slot = 0; slot < first.size(); ++slot)
        run.post(runGeneration, [this, slot, address = first[slot]] { emit slotStarted(slot, address); });
    for (int slot = 0; slot < first.size(); ++slot)
        run.workers.emplace_back(&CampaignRun::work, &run, slot, first[slot], runGeneration);
    return true;
}

// Returns without waiting for the threads; the next start or the destructor joins them. An address
// whose transfer is cut gets neither sent nor failed, because the new generation drops its events.
void MailCampaign::stop()
{
    if (!m_run->running)
        return;
    m_run->running = false;
    ++m_run->generation;
    m_run->shutConnections();
    // Emitted directly rather than queued. The last worker's own event belongs to the old
    // generation by now, so finished is not emitted twice.
    emit finished();
}

bool MailCampaign::isRunning() const
{
    return m_run->running;
}

// A copy taken under the lock, of the addresses no slot has taken yet; those being sent are not in
// it.
QStringList MailCampaign::queue() const
{
    const std::lock_guard lock(m_run->mutex);
    return m_run->queue;
}

qint64 MailCampaign::activity(int slot) const
{
    // A slot number out of range gives 0 instead of reading past the array.
    return slot >= 0 && slot < Connections ? m_run->activity[size_t(slot)].load() : 0;
}

} // namespace messaging
