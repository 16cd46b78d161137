#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

// A message as the test server received it, decoded by Python's e-mail package.
struct ReceivedPart
{
    QString contentType;
    QString charset;
    QString fileName;
    QString disposition;
    QByteArray payload; // transfer encoding undone
};

struct ReceivedMail
{
    QString mailFrom;
    QStringList recipients;
    QString subject;
    QString from;
    QString to;
    QString date;
    QString messageId;
    QString mailer;
    QList<ReceivedPart> parts;
    QByteArray raw;
};

// A real SMTP server (aiosmtpd) on 127.0.0.1 and a free port, started by the
// test: STARTTLS on a self-signed certificate made for it (caFile() trusts
// it), AUTH LOGIN / PLAIN required after TLS with user() and password().
class SmtpTestServer
{
public:
    struct Options
    {
        bool startTls = true;
        QString refusedRecipient; // answered 550
        int dataDelayMs = 0;      // before each message is accepted
        bool implicitTls = false; // TLS from the first byte instead of STARTTLS
        quint16 port = 0;         // 0: any free port
    };

    explicit SmtpTestServer(const Options &options);
    SmtpTestServer();
    ~SmtpTestServer();

    bool isListening() const { return m_listening; }
    QString server() const; // "127.0.0.1:port"
    QString caFile() const;
    static QString user() { return QStringLiteral("desk"); }
    static QString password() { return QStringLiteral("s3cret-Pw!"); }

    // Every message received so far, in the order the server accepted them.
    QList<ReceivedMail> messages() const;
    // "MECHANISM user ok|refused" per AUTH attempt.
    QStringList authAttempts() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    quint16 m_port = 0;
    bool m_listening = false;
};
