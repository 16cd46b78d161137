/*
 * Fetches one path into memory and tells its progress through signals. start() drops any earlier
 * transfer, sends the GET and connects the reply; onMetaData announces the headers once, and
 * onFinished decides between success and failure and emits the result. m_reply is set only while a
 * transfer runs, which is what isRunning() reports.
 */
#include "downloads/core/FileDownload.h"

#include "app/core/SaleInfo.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace app;

namespace downloads {

// For example "a\r\nb\r\n\r\n" is cut into "a", "b", "" and "", and the two empty ends are
// removed, leaving "a" and "b". A line feed without a carriage return before it stays inside its
// line.
QStringList protocolLines(const QString &block)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < block.size(); ++i) {
        if (block.at(i) != '\r') {
            line += block.at(i);
            continue;
        }
        lines << line;
        line.clear();
        if (i + 1 < block.size() && block.at(i + 1) == '\n')
            ++i;
    }
    lines << line;
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

FileDownload::FileDownload(QObject *parent) : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    // Connections go straight to the server, whatever proxy the application or system has set.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

FileDownload::~FileDownload()
{
    abort();
}

QString FileDownload::userAgent()
{
    return "Kinetrum/" + FileVersionText();
}

void FileDownload::start(const QUrl &server, const QString &path)
{
    // Must come before the state is reset, so that no signal of the old reply can reach the new
    // transfer.
    abort();
    m_body.clear();
    m_answered = false;
    m_url = server;
    // setPath replaces any path the server address carries, so path has to be the full one,
    // beginning with a slash.
    m_url.setPath(path);
    QNetworkRequest request(m_url);
    request.setRawHeader("Accept", "text/html, */*");
    // Unpacked bytes would not compare with the announced length.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    // A redirect therefore arrives as an ordinary answer, and onFinished rejects it because its
    // status is not 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(TimeoutMs);
    // Used only in the texts shown; the request itself goes by m_url.
    const int port = m_url.port(m_url.scheme() == "https" ? 443 : 80);
    emit statusText(QString("Resolving hostname %1.").arg(m_url.host()));
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::socketStartedConnecting, this,
            [this, port] { emit statusText(QString("Connecting to %1:%2.").arg(m_url.host()).arg(port)); });
    // The lines are put together from a copy of the request for display, not captured from the
    // connection.
    connect(m_reply, &QNetworkReply::requestSent, this, [this, request, port] {
        emit statusText("Connected.");
        QString block =
            QString("GET %1 HTTP/1.1\r\nHost: %2:%3\r\n").arg(m_url.path(), m_url.host()).arg(port);
        for (const QByteArray &name : request.rawHeaderList())
            block += QString::fromLatin1(name + ": " + request.rawHeader(name)) + "\r\n";
        emit sentLines(protocolLines(block));
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &FileDownload::onMetaData);
    connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 bytes) { emit progress(bytes); });
    connect(m_reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
}

void FileDownload::abort()
{
    if (!m_reply)
        return;
    // QNetworkReply::abort() emits finished at once. Clearing m_reply and disconnecting first
    // keeps onFinished from running on a transfer that was called off.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
    m_body.clear();
}

QString FileDownload::statusLine(const QNetworkReply *reply)
{
    // The "HTTP/1.1" is fixed text; only the code and the reason come from the reply.
    return QString("HTTP/1.1 %1 %2")
        .arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt())
        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
}

void FileDownload::onMetaData()
{
    // metaDataChanged can come more than once and also before a status is known; m_answered lets
    // the headers through a single time per start().
    if (m_answered || !m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return;
    m_answered = true;
    QString block = statusLine(m_reply) + "\r\n";
    for (const auto &[name, value] : m_reply->rawHeaderPairs())
        block += QString::fromLatin1(name + ": " + value) + "\r\n";
    emit receivedLines(protocolLines(block));
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    emit started(length.isValid() ? length.toLongLong() : -1);
}

void FileDownload::onFinished()
{
    // m_reply is cleared before finished is emitted, so a slot connected to it finds isRunning()
    // false and can call start() again. deleteLater keeps the reply alive for the reads below.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString error;
    // The status is tested first because Qt also sets an error for answers such as 404, and the
    // status line tells more: "HTTP/1.1 404 Not Found".
    if (m_answered && status != 200)
        error = statusLine(reply);
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        error = "Read timed out."; // the transfer timeout; abort() leaves no signal
    else if (reply->error() != QNetworkReply::NoError)
        error = reply->errorString();
    else if (!m_answered)
        error = "No answer from the server.";
    if (error.isEmpty()) {
        m_body = reply->readAll();
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        // With 1000 bytes announced and 700 received, the error names both numbers and the body is
        // dropped, so body() never hands out the partial data. Without an announced length this
        // check is skipped.
        if (announced.isValid() && m_body.size() < announced.toLongLong()) {
            error = QString("Connection closed after %1 of %2 bytes.")
                        .arg(m_body.size())
                        .arg(announced.toLongLong());
            m_body.clear();
        }
    }
    emit statusText("Disconnected.");
    emit finished(error.isEmpty(), error);
}

} // namespace downloads
