/*
 * Reads the download server's address from the settings file and checks that it is usable.
 * readDownloadServer fetches the text and parseDownloadServer judges it; *server is written only
 * on success.
 */
#include "downloads/core/DownloadServer.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"

#include <QUrl>

using namespace app;

namespace downloads {

namespace {
const QString SettingName = QStringLiteral("Kinetrum.ini의 [Download] Server");
} // namespace

bool parseDownloadServer(const QString &text, QUrl *server, QString *error)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        *error = QString("다운로드 서버가 정해지지 않았습니다.\r\r%1에 서버 주소를 적으세요. "
                         "(예: http://downloads.club.kr:8080)")
                     .arg(SettingName);
        return false;
    }
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A valid QUrl can still lack a scheme or a host, as a relative path does, so both are tested
    // separately.
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty()) {
        *error = QString("다운로드 서버 주소 \"%1\"를 쓸 수 없습니다.\r\r%2에는 http:// 또는 https:// "
                         "로 시작하는 주소를 적으세요. (예: http://downloads.club.kr:8080)")
                     .arg(trimmed, SettingName);
        return false;
    }
    *server = url;
    return true;
}

bool readDownloadServer(QUrl *server, QString *error)
{
    const IniFile settings(AppFolders::settingsPath());
    // An unreadable settings file is reported with its own reason, so it is not mistaken for a
    // missing setting.
    if (!settings.readError().isEmpty()) {
        *error = settings.readError();
        return false;
    }
    return parseDownloadServer(settings.readString("Download", "Server"), server, error);
}

} // namespace downloads
