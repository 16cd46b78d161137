#pragma once

#include <QString>

namespace messaging {

// Where and how to reach the mail server typed as "host" or "host:port".
struct SmtpEndpoint
{
    QString url;              // smtp://host:port or smtps://host:port
    bool implicitTls = false; // port 465: TLS from the first byte
    bool onThisComputer = false;
};

// False with the reason when the text names no usable host or port. The
// host is checked character by character, so nothing typed can change what
// the URL addresses.
bool parseSmtpServer(const QString &text, SmtpEndpoint *endpoint, QString *error);

} // namespace messaging
