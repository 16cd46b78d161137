/*
 * Runs a Python SMTP server as a child process and reads back what it stored. The constructor
 * makes a certificate when TLS is asked for, settles the port, starts the script and waits until
 * it reports that it is ready. The script is told to write into the mail folder of the temporary
 * directory, and messages() and authAttempts() read that folder afresh at each call. The process
 * runs until the destructor, so the results must be fetched before the object goes.
 */
#include "tests/support/SmtpTestServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>

namespace {

// Port 0 lets the system choose a free number; the probe closes on return so that the script can
// bind that same number.
quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool makeCertificate(const QString &folder)
{
    QProcess openssl;
    openssl.start("/usr/bin/openssl",
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem", "-days", "2", "-subj",
                   "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
           openssl.exitCode() == 0;
}

// Part payloads and the raw message arrive as base64, since a JSON string cannot hold arbitrary
// bytes. A missing key simply gives an empty field.
ReceivedMail mailFromJson(const QJsonObject &object)
{
    ReceivedMail mail;
    mail.mailFrom = object["mailFrom"].toString();
    for (const QJsonValue &recipient : object["recipients"].toArray())
        mail.recipients << recipient.toString();
    mail.subject = object["subject"].toString();
    mail.from = object["from"].toString();
    mail.to = object["to"].toString();
    mail.date = object["date"].toString();
    mail.messageId = object["messageId"].toString();
    mail.mailer = object["mailer"].toString();
    for (const QJsonValue &value : object["parts"].toArray()) {
        const QJsonObject part = value.toObject();
        mail.parts << ReceivedPart{part["contentType"].toString(), part["charset"].toString(),
                                   part["fileName"].toString(), part["disposition"].toString(),
                                   QByteArray::fromBase64(part["payload"].toString().toLatin1())};
    }
    mail.raw = QByteArray::fromBase64(object["raw"].toString().toLatin1());
    return mail;
}

} // namespace

SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options{}) {}

SmtpTestServer::SmtpTestServer(const Options &options)
{
    const QString folder = m_dir.path();
    QDir(folder).mkpath("mail");
    const bool encrypted = options.startTls || options.implicitTls;
    // Without a certificate no process is made: isListening() stays false and the destructor has
    // nothing to stop.
    if (encrypted && !makeCertificate(folder))
        return;
    m_port = options.port != 0 ? options.port : unusedPort();
    // The script takes the delay in seconds, so 250 ms is passed as 0.25.
    QStringList arguments{KINETRUM_SMTP_TEST_SERVER_SCRIPT,
                          "--port",
                          QString::number(m_port),
                          "--out",
                          folder + "/mail",
                          "--user",
                          user(),
                          "--password",
                          password(),
                          "--data-delay",
                          QString::number(options.dataDelayMs / 1000.0)};
    if (encrypted)
        arguments << "--cert" << folder + "/cert.pem"
                  << "--key" << folder + "/key.pem";
    if (!options.startTls)
        arguments << "--no-starttls";
    if (options.implicitTls)
        arguments << "--implicit-tls";
    if (!options.refusedRecipient.isEmpty())
        arguments << "--refuse" << options.refusedRecipient;
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("/usr/bin/python3", arguments);
    // Ends with m_listening still false when the script exits early or prints nothing for ten
    // seconds.
    while (m_process->waitForReadyRead(10000)) {
        if (m_process->readAll().contains("ready")) {
            m_listening = true;
            break;
        }
    }
}

SmtpTestServer::~SmtpTestServer()
{
    if (!m_process)
        return;
    // The script sees end of file on its input and gets five seconds to end by itself before it is
    // killed.
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
}

QString SmtpTestServer::server() const
{
    return QString("127.0.0.1:%1").arg(m_port);
}

QString SmtpTestServer::caFile() const
{
    return m_dir.filePath("cert.pem");
}

QList<ReceivedMail> SmtpTestServer::messages() const
{
    QList<ReceivedMail> mails;
    const QDir folder(m_dir.filePath("mail"));
    // The order of the messages is that of their file names.
    for (const QString &name : folder.entryList({"*.json"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            mails << mailFromJson(QJsonDocument::fromJson(file.readAll()).object());
    }
    return mails;
}

QStringList SmtpTestServer::authAttempts() const
{
    QFile log(m_dir.filePath("mail/auth.log"));
    // A log that cannot be opened counts as no attempts.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}
