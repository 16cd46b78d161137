/*
 * Collects the machine's description from Qt, the user database and /proc/meminfo; a source that
 * cannot be read leaves its field empty.
 */
#include "app/core/SystemInfo.h"

#include "app/core/Amounts.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <pwd.h>
#include <unistd.h>

namespace app {

QString memoryText(qint64 totalKb)
{
    // Integer division rounds down: 2047 KB gives 1, not 2.
    const qint64 wholeMegabytes = totalKb / 1024;
    return formatAmount(double(wholeMegabytes)) + " MB";
}

SystemInfo readSystemInfo()
{
    SystemInfo info;
    info.operatingSystem = QSysInfo::prettyProductName();
    // The GECOS field may hold office and phone after the name, so only the part before the first
    // comma is kept.
    if (const passwd *pw = getpwuid(getuid()))
        info.owner = QString::fromLocal8Bit(pw->pw_gecos).section(',', 0, 0);
    QFile meminfo("/proc/meminfo");
    if (meminfo.open(QIODevice::ReadOnly)) {
        static const QRegularExpression total("^MemTotal:\\s+(\\d+)\\s+kB",
                                              QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = total.match(QString::fromLatin1(meminfo.readAll()));
        if (m.hasMatch())
            info.memory = memoryText(m.captured(1).toLongLong());
    }
    return info;
}

} // namespace app
