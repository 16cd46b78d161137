#pragma once

#include <QString>

namespace app {

namespace Level {
inline const QString Unrestricted = QStringLiteral("제한없음");
inline const QString Restricted = QStringLiteral("기능제한");
} // namespace Level

// Who is logged on at this desk. Only the login dialog writes it.
struct Session
{
    QString LogonName;
    QString LogonLevel;
    int LogonOk = 0;

    bool restricted() const { return LogonLevel == Level::Restricted; }
};

// The one session of the run.
Session &session();

} // namespace app
