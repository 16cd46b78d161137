#pragma once

#include <QString>

class QUrl;

namespace downloads {

// The download server of Kinetrum.ini, [Download] Server, e.g.
// "http://downloads.club.kr:8080". There is no built-in one.
bool readDownloadServer(QUrl *server, QString *error);
// An http:// or https:// address with a host; otherwise false with the reason.
bool parseDownloadServer(const QString &text, QUrl *server, QString *error);

} // namespace downloads
