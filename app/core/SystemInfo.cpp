#include "app/core/SystemInfo.h"

#include "app/core/Helpers.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

QString MemoryText(qint64 totalKb)
{
    return FormatAmount(double(totalKb / 1024)) + " MB";
}

SystemInfo ReadSystemInfo()
{
    SystemInfo info;
    info.operatingSystem = QSysInfo::prettyProductName();
    if (const passwd *pw = getpwuid(getuid()))
        info.owner = QString::fromLocal8Bit(pw->pw_gecos).section(',', 0, 0);
    QFile meminfo("/proc/meminfo");
    if (meminfo.open(QIODevice::ReadOnly)) {
        static const QRegularExpression total("^MemTotal:\\s+(\\d+)\\s+kB",
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = total.match(QString::fromLatin1(meminfo.readAll()));
        if (m.hasMatch())
            info.memory = MemoryText(m.captured(1).toLongLong());
    }
    return info;
}
