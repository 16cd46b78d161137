#pragma once

#include <QString>

namespace app {
class IniFile;
}

namespace messaging {

// Where the gateway is and whom it serves: the [Xroshot] section of
// Kinetrum.ini. The service password is never among them.
struct GatewaySettings
{
    QString libraryPath;    // Library; the application folder's x_msggate_r.so when unset
    QString domain;         // Domain: the service's domain name
    QString clientNumber;   // ClientNumber: 12 digits, passed unchanged
    QString webHost;        // WebHost: the service's web pages, "https://host"
    QString partnerCode;    // PartnerCode: 8 digits
    QString timeServer;     // TimeServer: "host" or "host:port" (port 123 by default)
    int batchWaitMs = 2000; // BatchWait: the pause after each accepted batch
};

constexpr const char *ClientAddress = "127.0.0.1";

GatewaySettings readGatewaySettings(const app::IniFile &ini);

// What the message window remembers between openings: sections "id",
// "stel" and "ttel", key "0" each.
struct LastEntries
{
    QString userId;
    QString smsReplyNumber;
    QString voiceReplyNumber;
};

LastEntries readLastEntries(const app::IniFile &ini);
void writeLastEntries(app::IniFile &ini, const LastEntries &entries);

} // namespace messaging
