#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

// A real HTTP/1.1 server on 127.0.0.1 and a free port, in the test's thread:
// it answers each GET of a path it was given, 404 for any other.
class HttpTestServer : public QTcpServer
{
public:
    struct Response
    {
        int status = 200;
        QByteArray reason = "OK";
        QList<std::pair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // Above the body's size: that length is announced, the body sent, the connection closed.
        qint64 announcedLength = -1;
        bool stall = false; // sends the headers and a little over half the body, then waits
    };

    HttpTestServer();
    ~HttpTestServer() override;

    QString url() const; // "http://127.0.0.1:port"
    void serve(const QString &path, const QByteArray &body);
    void serve(const QString &path, const Response &response);
    // A "302 Found" to location.
    void redirect(const QString &path, const QString &location);

    // Every request received: its request line and header lines.
    QList<QStringList> requests;

    // A port on which nothing listens.
    static quint16 closedPort();

private:
    void answer(QTcpSocket *socket);

    QHash<QString, Response> m_responses;
    QHash<QTcpSocket *, QByteArray> m_pending; // request bytes until the blank line
};
