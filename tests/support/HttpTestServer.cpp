/*
 * Answers HTTP requests from a table of prepared responses keyed by path, on the event loop of the
 * thread that made the server. Bytes of each connection collect in m_pending until the blank line
 * that ends the headers; then the request is recorded, its path looked up and one response
 * written. That event loop must run for a client to get its answer, so a test cannot block its
 * thread while it waits.
 */
#include "tests/support/HttpTestServer.h"

#include <QTcpSocket>
#include <QTimer>

HttpTestServer::HttpTestServer()
{
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
                m_pending.remove(socket);
                // Deletion waits for the event loop because the socket is still emitting this
                // signal.
                socket->deleteLater();
            });
        }
    });
    // With no port given the system picks a free one, which serverPort() then reports to url().
    listen(QHostAddress::LocalHost);
}

HttpTestServer::~HttpTestServer()
{
    // The connections go before the requests they are reading.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        // Without this, deleting an open socket would emit disconnected and run the constructor's
        // handler in the middle of the deletion.
        socket->disconnect();
        delete socket;
    }
}

QString HttpTestServer::url() const
{
    return QString("http://127.0.0.1:%1").arg(serverPort());
}

void HttpTestServer::serve(const QString &path, const QByteArray &body)
{
    Response response;
    response.body = body;
    serve(path, response);
}

void HttpTestServer::serve(const QString &path, const Response &response)
{
    m_responses.insert(path, response);
}

void HttpTestServer::redirect(const QString &path, const QString &location)
{
    Response response;
    response.status = 302;
    response.reason = "Found";
    response.headers = {{"Location", location.toLatin1()}};
    response.body = "moved";
    serve(path, response);
}

quint16 HttpTestServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

void HttpTestServer::answer(QTcpSocket *socket)
{
    QByteArray &received = m_pending[socket];
    received += socket->readAll();
    const qsizetype end = received.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    QStringList lines = QString::fromLatin1(received.left(end)).split("\r\n");
    m_pending.remove(socket);
    requests << lines;
    // "GET /a.zip HTTP/1.1" gives "/a.zip"; a query string stays part of the path.
    const QString path = lines.first().section(' ', 1, 1);
    Response response;
    if (m_responses.contains(path)) {
        response = m_responses.value(path);
    } else {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "no such file";
    }
    const qint64 announced = response.announcedLength >= 0 ? response.announcedLength : response.body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    head += "Content-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    if (response.stall) {
        // A second piece after a pause: a client reports progress at most every 100 ms.
        const qsizetype half = response.body.size() / 2;
        socket->write(response.body.left(half));
        // A 5000-byte body sends 2500 bytes, then 1000 more, and the connection stays open. With
        // the socket as context, the timer's call is dropped if the socket is deleted first.
        QTimer::singleShot(300, socket,
                           [socket, more = response.body.mid(half, 1000)] { socket->write(more); });
        return;
    }
    socket->write(response.body);
    // Closes only once the bytes still waiting to be written have gone out.
    socket->disconnectFromHost();
}
