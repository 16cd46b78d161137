#pragma once

#include <QString>

namespace downloads {

// The files beside the application that come from the download server.
inline const QString HelpFileName = QStringLiteral("kinetrum-help.pdf");
inline const QString HelpServerPath = QStringLiteral("/help/kinetrum-help.pdf");
inline const QString UtilityFileName = QStringLiteral("kinetrum-update");
inline const QString UtilityServerPath = QStringLiteral("/upfile/kinetrum-update");

inline const QString DownloadedText = QStringLiteral("받기가  완료 되었습니다.");
inline const QString MissingFileText = QStringLiteral("서버에 파일이 없거나, 서버에 연결할 수 없습니다.");

} // namespace downloads
