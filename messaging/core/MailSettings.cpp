/*
 * Carries the mail settings between the ini file's SMTP section and MailSettings; the reader and
 * the writer must keep the same key for the same field.
 */
#include "app/core/IniFile.h"
#include "messaging/core/MailCampaign.h"

using namespace app;

namespace messaging {

namespace {
constexpr const char *Section = "SMTP";
}

MailSettings readMailSettings(const IniFile &ini)
{
    MailSettings settings;
    settings.server = ini.readString(Section, "0");
    settings.userId = ini.readString(Section, "1");
    settings.senderName = ini.readString(Section, "2");
    settings.senderAddress = ini.readString(Section, "3");
    settings.caFile = ini.readString(Section, "CaFile").trimmed();
    settings.allowPlainLocal = ini.readBool(Section, "AllowPlainLocal", false);
    return settings;
}

// Ignores caFile and allowPlainLocal, so changing them in settings does not reach the file.
void writeMailEntries(IniFile &ini, const MailSettings &settings)
{
    ini.writeString(Section, "0", settings.server);
    ini.writeString(Section, "1", settings.userId);
    ini.writeString(Section, "2", settings.senderName);
    ini.writeString(Section, "3", settings.senderAddress);
}

} // namespace messaging
