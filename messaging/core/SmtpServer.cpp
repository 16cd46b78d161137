/*
 * Turns a typed mail server into a URL, a TLS choice and a local-machine flag. The text is first
 * split into host and port by its brackets and colons, then each part is checked, and the endpoint
 * is written only after both pass. A rejected host is emptied along the way, so one test reports
 * every host error.
 */
#include "messaging/core/SmtpServer.h"

#include <QHostAddress>

namespace messaging {

namespace {

constexpr int SmtpPort = 25;
constexpr int SmtpsPort = 465;

bool isHostName(const QString &host)
{
    if (host.isEmpty() || host.startsWith('.') || host.startsWith('-'))
        return false;
    for (const QChar c : host) {
        // The limit of 128 matters because isLetterOrNumber() also accepts Korean and other
        // non-ASCII letters.
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-')
            return false;
    }
    return true;
}

} // namespace

bool parseSmtpServer(const QString &text, SmtpEndpoint *endpoint, QString *error)
{
    const QString trimmed = text.trimmed();
    QString host = trimmed;
    QString portText;
    bool ipv6 = false;
    if (trimmed.startsWith('[')) {
        const qsizetype close = trimmed.indexOf(']');
        host = trimmed.mid(1, close - 1);
        // "[::1]:465" leaves ":465" here and so port 465; anything but a colon after the bracket
        // rejects the host.
        const QString rest = close < 0 ? QString() : trimmed.mid(close + 1);
        if (close < 0 || (!rest.isEmpty() && !rest.startsWith(':')))
            host.clear();
        portText = rest.mid(1);
        ipv6 = true;
    } else if (trimmed.count(':') == 1) {
        host = trimmed.section(':', 0, 0);
        portText = trimmed.section(':', 1);
        // The dash cannot be read as a number, so "mail:" fails the port check instead of falling
        // back to 25.
        if (portText.isEmpty())
            portText = "-";
    } else if (trimmed.count(':') > 1) {
        ipv6 = true;
    }
    if (ipv6 && QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
        host.clear();
    if (host.isEmpty() || (!ipv6 && !isHostName(host))) {
        *error = QString("SMTP 서버 이름이 올바르지 않습니다: %1").arg(trimmed);
        return false;
    }
    int port = SmtpPort;
    if (!portText.isEmpty()) {
        bool ok = false;
        port = portText.toInt(&ok);
        // toInt() accepts a leading plus sign, hence the separate test.
        if (!ok || port < 1 || port > 65535 || portText.startsWith('+')) {
            *error = QString("SMTP 서버의 포트가 올바르지 않습니다: %1").arg(trimmed);
            return false;
        }
    }
    endpoint->implicitTls = port == SmtpsPort;
    const QString lower = host.toLower();
    endpoint->onThisComputer = lower == "localhost" || lower == "127.0.0.1" || lower == "::1";
    const QString shownHost = ipv6 ? '[' + host + ']' : host;
    endpoint->url = QString("%1://%2:%3").arg(endpoint->implicitTls ? "smtps" : "smtp", shownHost).arg(port);
    return true;
}

} // namespace messaging
