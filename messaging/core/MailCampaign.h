#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace app {
class IniFile;
}

namespace messaging {

// "이메일 발송"'s account and sender, as typed; the password is never stored.
struct MailAccount
{
    QString server; // "host" or "host:port"; port 465 speaks TLS from the start
    QString userId;
    QString password;
    QString senderName;
    QString senderAddress;
};

// The [SMTP] section of Kinetrum.ini: keys "0".."3" (server, user id, sender
// name, sender address) as the window remembers them, and two settings of
// the club's: CaFile (the certificates to trust instead of the system's) and
// AllowPlainLocal (1: a server on this computer may be spoken to without
// encryption, for tests and training).
struct MailSettings
{
    QString server;
    QString userId;
    QString senderName;
    QString senderAddress;
    QString caFile;
    bool allowPlainLocal = false;
};
MailSettings readMailSettings(const app::IniFile &ini);
void writeMailEntries(app::IniFile &ini, const MailSettings &settings); // keys 0..3 only

struct MailMessage
{
    QString subject;
    QString body;
    bool html = true;        // "본문 형식" reads "HTML"
    QStringList attachments; // file paths
};

// The address check of the list: a plain name, "@" and a dotted domain.
bool isWellFormedEmail(const QString &address);

// One message to many recipients over up to Connections SMTP transfers at
// once, one recipient per transfer, a slot refilled from the queue as its
// transfer ends. Runs without holding up the event loop; every signal comes
// on the thread that owns the campaign.
class MailCampaign : public QObject
{
    Q_OBJECT
public:
    static constexpr int Connections = 20;

    explicit MailCampaign(QObject *parent = nullptr);
    ~MailCampaign() override;

    // False with the reason (nothing sent) when the server text, the
    // encryption policy or an attachment makes a send impossible.
    bool start(const MailAccount &account, const MailSettings &settings, const MailMessage &message,
               const QStringList &recipients, QString *error);
    // Ends every transfer at once; finished() follows.
    void stop();
    bool isRunning() const;
    // Addresses not yet given to a slot.
    QStringList queue() const;
    // A slot's activity value: the bytes its transfer has moved so far.
    qint64 activity(int slot) const;

signals:
    void slotStarted(int slot, const QString &address); // the slot took an address ("Connecting...")
    void
    slotState(int slot,
              const QString &state); // "Connected!!", "MailFrom OK!!", "Email Valid!!", "Email Send......."
    void slotIdle(int slot);         // nothing left for the slot
    void sent(const QString &address);
    // code: the server's reply code (e.g. 550) or, without one, the transfer
    // library's error number; text: the reply or the library's text.
    void failed(const QString &address, int code, const QString &text);
    void logMessage(const QString &line);
    void finished();

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

} // namespace messaging
