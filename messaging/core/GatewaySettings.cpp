/*
 * Reads the gateway settings from the ini file, with a default for each entry, and keeps the
 * message window's last entries in the same kind of file.
 */
#include "messaging/core/GatewaySettings.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"

using namespace app;

namespace messaging {

namespace {
constexpr const char *Section = "Xroshot";
}

GatewaySettings readGatewaySettings(const IniFile &ini)
{
    GatewaySettings settings;
    settings.libraryPath = ini.readString(Section, "Library").trimmed();
    // Tested after trimming, so an entry of blanks counts as unset too.
    if (settings.libraryPath.isEmpty())
        settings.libraryPath = AppFolders::appFile("x_msggate_r.so");
    settings.domain = ini.readString(Section, "Domain", "xroshot.com").trimmed();
    settings.clientNumber = ini.readString(Section, "ClientNumber", "000000000000").trimmed();
    settings.webHost = ini.readString(Section, "WebHost", "https://www.xroshot.com").trimmed();
    settings.partnerCode = ini.readString(Section, "PartnerCode", "00000000").trimmed();
    settings.timeServer = ini.readString(Section, "TimeServer", "time.kriss.re.kr").trimmed();
    bool ok = false;
    const int wait = ini.readString(Section, "BatchWait").trimmed().toInt(&ok);
    // Text that is no number, or a negative one, leaves the default: "abc" and "-5" both give 2000
    // ms, while "0" is accepted and means no pause.
    if (ok && wait >= 0)
        settings.batchWaitMs = wait;
    return settings;
}

LastEntries readLastEntries(const IniFile &ini)
{
    return {ini.readString("id", "0"), ini.readString("stel", "0"), ini.readString("ttel", "0")};
}

void writeLastEntries(IniFile &ini, const LastEntries &entries)
{
    // Sections and keys must stay the same as in readLastEntries, or the saved entries are not
    // found again.
    ini.writeString("id", "0", entries.userId);
    ini.writeString("stel", "0", entries.smsReplyNumber);
    ini.writeString("ttel", "0", entries.voiceReplyNumber);
}

} // namespace messaging
