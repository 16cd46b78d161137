#pragma once

#include <QString>

namespace app {

inline const QString PortConflictMessage =
    QStringLiteral("포트가 중복설정되었습니다.\r\r포트설정을 다시 하세요");

// The card reader and the receipt printer cannot share a serial port.
inline bool portsConflict(const QString &readerPort, const QString &printerPort)
{
    return readerPort == printerPort && readerPort != QLatin1String("NONE");
}

} // namespace app
