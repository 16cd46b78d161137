#include "messaging/core/MailCampaign.h"

#include "messaging/core/MailMime.h"
#include "messaging/core/SmtpServer.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>

using namespace app;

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

void initialiseCurlOnce()
{
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    Q_UNUSED(done);
}

struct CampaignRun;

struct Transfer
{
    CampaignRun *run = nullptr;
    int slot = 0;
    QString address;
    CURL *easy = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *recipients = nullptr;
    curl_slist *headers = nullptr;
    Command lastCommand = Command::None;
    bool inAuthentication = false; // lines sent now carry credentials
    int replyCode = 0;             // the first refusal (4xx, 5xx): later replies end the session
    QString replyText;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    ~Transfer()
    {
        curl_easy_cleanup(easy);
        curl_mime_free(mime);
        curl_slist_free_all(recipients);
        curl_slist_free_all(headers);
    }
};

struct CampaignRun
{
    static constexpr int Connections = MailCampaign::Connections;
    MailCampaign *campaign = nullptr;
    CURLM *multi = nullptr;
    QTimer *timer = nullptr;
    QHash<curl_socket_t, QSocketNotifier *> readers;
    QHash<curl_socket_t, QSocketNotifier *> writers;
    QSet<curl_socket_t> openSockets; // every connection, busy or kept for reuse
    std::array<std::unique_ptr<Transfer>, Connections> transfers;
    std::array<qint64, Connections> activity{};
    QStringList queue;
    MailAccount account;
    MailSettings settings;
    SmtpEndpoint endpoint;
    PreparedMail mail;
    bool running = false;
    // Signals wait here while libcurl is at work, so no handler runs inside it.
    QList<std::function<void()>> pending;

    void post(std::function<void()> event) { pending << std::move(event); }
    void flush()
    {
        while (!pending.isEmpty())
            pending.takeFirst()();
    }

    void startTransfer(int slot, const QString &address);
    void endTransfers();
    void takeResults();
    void finishTransfer(Transfer *transfer, CURLcode result);
    void act(curl_socket_t socket, int events);
    void watchSocket(curl_socket_t socket, int what);
    void forgetSocket(curl_socket_t socket);
    void protocolLine(Transfer *transfer, curl_infotype type, const QByteArray &line);
};

int onSocket(CURL *, curl_socket_t socket, int what, void *run, void *)
{
    auto *campaignRun = static_cast<CampaignRun *>(run);
    if (what == CURL_POLL_REMOVE)
        campaignRun->forgetSocket(socket);
    else
        campaignRun->watchSocket(socket, what);
    return 0;
}

int onTimer(CURLM *, long timeoutMs, void *run)
{
    QTimer *timer = static_cast<CampaignRun *>(run)->timer;
    if (timeoutMs < 0)
        timer->stop();
    else
        timer->start(int(timeoutMs));
    return 0;
}

curl_socket_t onOpenSocket(void *run, curlsocktype, curl_sockaddr *address)
{
    const curl_socket_t socket = ::socket(address->family, address->socktype, address->protocol);
    if (socket != CURL_SOCKET_BAD)
        static_cast<CampaignRun *>(run)->openSockets.insert(socket);
    return socket;
}

int onCloseSocket(void *run, curl_socket_t socket)
{
    static_cast<CampaignRun *>(run)->openSockets.remove(socket);
    return ::close(socket);
}

int onDebug(CURL *, curl_infotype type, char *data, size_t size, void *transferPointer)
{
    auto *transfer = static_cast<Transfer *>(transferPointer);
    if (type == CURLINFO_TEXT)
        return 0;
    transfer->run->activity[size_t(transfer->slot)] += qint64(size);
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT) {
        for (const QByteArray &line : protocolLines(data, size))
            transfer->run->protocolLine(transfer, type, line);
    }
    return 0;
}

} // namespace

struct MailCampaign::Run : CampaignRun
{
};

void CampaignRun::watchSocket(curl_socket_t socket, int what)
{
    const auto watch = [&](QHash<curl_socket_t, QSocketNotifier *> &notifiers, QSocketNotifier::Type type,
                           int event, bool wanted) {
        QSocketNotifier *notifier = notifiers.value(socket);
        if (wanted && !notifier) {
            notifier = new QSocketNotifier(socket, type, campaign);
            QObject::connect(notifier, &QSocketNotifier::activated, campaign,
                             [this, socket, event] { act(socket, event); });
            notifiers.insert(socket, notifier);
        }
        if (notifier)
            notifier->setEnabled(wanted);
    };
    watch(readers, QSocketNotifier::Read, CURL_CSELECT_IN, what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    watch(writers, QSocketNotifier::Write, CURL_CSELECT_OUT,
          what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
}

void CampaignRun::forgetSocket(curl_socket_t socket)
{
    // The notifier may be the one whose signal is being handled.
    for (QSocketNotifier *notifier : {readers.take(socket), writers.take(socket)}) {
        if (notifier) {
            notifier->setEnabled(false);
            notifier->deleteLater();
        }
    }
}

void CampaignRun::act(curl_socket_t socket, int events)
{
    if (!multi)
        return;
    int stillRunning = 0;
    curl_multi_socket_action(multi, socket, events, &stillRunning);
    takeResults();
    flush();
}

void CampaignRun::protocolLine(Transfer *transfer, curl_infotype type, const QByteArray &line)
{
    const QString prefix = QString("[%1] ").arg(transfer->slot + 1);
    if (type == CURLINFO_HEADER_OUT) {
        const Command command = commandOf(line);
        if (command == Command::Auth) {
            transfer->inAuthentication = true;
            // The mechanism only: an initial response carries the credentials.
            post([this, text = prefix + "> " + QString::fromLatin1(line.split(' ').mid(0, 2).join(' '))] {
                emit campaign->logMessage(text);
            });
        } else if (!transfer->inAuthentication) {
            post([this, text = prefix + "> " + QString::fromUtf8(line)] { emit campaign->logMessage(text); });
        }
        transfer->lastCommand = transfer->inAuthentication ? Command::Auth : command;
        return;
    }

    post([this, text = prefix + "< " + QString::fromUtf8(line)] { emit campaign->logMessage(text); });
    const int code = line.left(3).toInt();
    if (line.size() > 3 && line[3] == '-')
        return; // more lines of the same reply follow
    if (code >= 400 && transfer->replyCode == 0) {
        transfer->replyCode = code;
        transfer->replyText = QString::fromUtf8(line.mid(4)).trimmed();
    }
    if (code != 334)
        transfer->inAuthentication = false;

    QString state;
    if (code == 220 && transfer->lastCommand == Command::None)
        state = "Connected!!";
    else if (code == 250 && transfer->lastCommand == Command::Mail)
        state = "MailFrom OK!!";
    else if (code == 250 && transfer->lastCommand == Command::Recipient)
        state = "Email Valid!!";
    if (!state.isEmpty())
        post([this, slot = transfer->slot, state] { emit campaign->slotState(slot, state); });
}

void CampaignRun::startTransfer(int slot, const QString &address)
{
    auto transfer = std::make_unique<Transfer>();
    transfer->run = this;
    transfer->slot = slot;
    transfer->address = address;
    transfer->easy = curl_easy_init();
    transfer->mime = buildMime(transfer->easy, mail);
    transfer->recipients = curl_slist_append(nullptr, ('<' + address.toLatin1() + '>').constData());
    for (const QByteArray &header : recipientHeaders(mail, address))
        transfer->headers = curl_slist_append(transfer->headers, header.constData());

    CURL *easy = transfer->easy;
    curl_easy_setopt(easy, CURLOPT_URL, endpoint.url.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_FROM, ('<' + mail.senderAddress + '>').constData());
    curl_easy_setopt(easy, CURLOPT_MAIL_RCPT, transfer->recipients);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl_easy_setopt(easy, CURLOPT_MIMEPOST, transfer->mime);
    curl_easy_setopt(easy, CURLOPT_USERNAME, account.userId.toUtf8().constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, account.password.toUtf8().constData());
    // The password goes only over an encrypted connection, unless the club
    // allowed a server on this computer to be spoken to plainly.
    const bool plainAllowed = settings.allowPlainLocal && endpoint.onThisComputer;
    if (!endpoint.implicitTls)
        curl_easy_setopt(easy, CURLOPT_USE_SSL, long(plainAllowed ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, QFile::encodeName(settings.caFile).constData());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, ConnectSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, StalledSeconds);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText.data());
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, onCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(easy, CURLOPT_DEBUGDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    activity[size_t(slot)] = 0;
    post([this, slot, address] { emit campaign->slotStarted(slot, address); });
    curl_multi_add_handle(multi, easy);
    transfers[size_t(slot)] = std::move(transfer);
}

void CampaignRun::takeResults()
{
    int left = 0;
    // The last result may end the campaign and its multi handle with it.
    while (CURLMsg *message = multi ? curl_multi_info_read(multi, &left) : nullptr) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer *transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        finishTransfer(transfer, message->data.result);
    }
}

void CampaignRun::finishTransfer(Transfer *transfer, CURLcode result)
{
    const int slot = transfer->slot;
    const QString address = transfer->address;
    if (result == CURLE_OK) {
        post([this, slot, address] {
            emit campaign->slotState(slot, "Email Send.......");
            emit campaign->sent(address);
        });
    } else {
        int code = int(result);
        QString text = QString::fromUtf8(curl_easy_strerror(result));
        if (result == CURLE_USE_SSL_FAILED) {
            text = "서버가 암호화 연결(STARTTLS)을 제공하지 않아 비밀번호를 보내지 않았습니다.";
        } else if (transfer->replyCode >= 400) {
            code = transfer->replyCode;
            text = transfer->replyText;
        }
        const QString detail = QString::fromUtf8(transfer->errorText.data());
        const QString line = QString("[%1] %2 [%3-%4]%5")
                                 .arg(slot + 1)
                                 .arg(address)
                                 .arg(code)
                                 .arg(text, detail.isEmpty() ? QString() : " " + detail);
        post([this, address, code, text, line] {
            emit campaign->logMessage(line);
            emit campaign->failed(address, code, text);
        });
    }
    curl_multi_remove_handle(multi, transfer->easy);
    transfers[size_t(slot)].reset();

    if (!queue.isEmpty()) {
        startTransfer(slot, queue.takeFirst());
        return;
    }
    post([this, slot] { emit campaign->slotIdle(slot); });
    for (const auto &busy : transfers) {
        if (busy)
            return;
    }
    endTransfers();
    post([this] { emit campaign->finished(); });
}

void CampaignRun::endTransfers()
{
    running = false;
    timer->stop();
    // libcurl ends an SMTP transfer removed midway by finishing the message
    // and waiting for the reply, and a kept connection by QUIT and its
    // reply, each time holding up the screen; a message cut short would even
    // be delivered. With the connections shut down first every such step
    // fails at once and the server drops the unfinished message.
    for (const curl_socket_t socket : std::as_const(openSockets))
        ::shutdown(socket, SHUT_RDWR);
    for (auto &transfer : transfers) {
        if (transfer) {
            curl_multi_remove_handle(multi, transfer->easy);
            transfer.reset();
        }
    }
    curl_multi_cleanup(multi);
    multi = nullptr;
    for (QSocketNotifier *notifier : readers.values() + writers.values()) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    readers.clear();
    writers.clear();
}

MailCampaign::MailCampaign(QObject *parent) : QObject(parent), m_run(std::make_unique<Run>())
{
    initialiseCurlOnce();
    m_run->campaign = this;
    m_run->timer = new QTimer(this);
    m_run->timer->setSingleShot(true);
    connect(m_run->timer, &QTimer::timeout, this, [this] { m_run->act(CURL_SOCKET_TIMEOUT, 0); });
}

MailCampaign::~MailCampaign()
{
    if (m_run->running)
        m_run->endTransfers();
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

    Run &run = *m_run;
    run.account = account;
    run.settings = settings;
    run.endpoint = endpoint;
    run.mail = prepareMail(account, message);
    run.queue = addresses;
    run.activity.fill(0);
    run.pending.clear();
    run.running = true;
    run.multi = curl_multi_init();
    curl_multi_setopt(run.multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    curl_multi_setopt(run.multi, CURLMOPT_SOCKETDATA, static_cast<CampaignRun *>(&run));
    curl_multi_setopt(run.multi, CURLMOPT_TIMERFUNCTION, onTimer);
    curl_multi_setopt(run.multi, CURLMOPT_TIMERDATA, static_cast<CampaignRun *>(&run));
    for (int slot = 0; slot < Connections && !run.queue.isEmpty(); ++slot)
        run.startTransfer(slot, run.queue.takeFirst());
    if (addresses.isEmpty()) {
        run.endTransfers();
        QTimer::singleShot(0, this, &MailCampaign::finished);
    }
    return true;
}

void MailCampaign::stop()
{
    if (!m_run->running)
        return;
    m_run->pending.clear();
    m_run->endTransfers();
    emit finished();
}

bool MailCampaign::isRunning() const
{
    return m_run->running;
}

QStringList MailCampaign::queue() const
{
    return m_run->queue;
}

qint64 MailCampaign::activity(int slot) const
{
    return slot >= 0 && slot < Connections ? m_run->activity[size_t(slot)] : 0;
}

} // namespace messaging
