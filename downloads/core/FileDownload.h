#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace downloads {

// Splits a block of protocol text into lines at each carriage return (a
// line feed after it is dropped); trailing empty lines are left out.
QStringList protocolLines(const QString &block);

// One GET of a path on the download server, held in memory. Redirects are
// not followed: any answer but 200, a refused connection, a silence longer
// than the timeout or a body shorter than announced ends in a failure.
class FileDownload : public QObject
{
    Q_OBJECT
public:
    explicit FileDownload(QObject *parent = nullptr);
    ~FileDownload() override;

    void start(const QUrl &server, const QString &path);
    // Stops a running transfer without another signal.
    void abort();
    bool isRunning() const { return m_reply != nullptr; }
    QByteArray body() const { return m_body; }

    static QString userAgent();
    static constexpr int TimeoutMs = 30000;

signals:
    void started(qint64 announcedLength); // -1 when the server announces none
    void progress(qint64 bytes);
    void statusText(const QString &text);
    void sentLines(const QStringList &lines);
    void receivedLines(const QStringList &lines);
    // errorText is the status line of an answer other than 200, else the reason.
    void finished(bool ok, const QString &errorText);

private:
    void onMetaData();
    void onFinished();
    static QString statusLine(const QNetworkReply *reply);

    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    QUrl m_url;
    QByteArray m_body;
    bool m_answered = false; // the status line and headers arrived
};

} // namespace downloads
