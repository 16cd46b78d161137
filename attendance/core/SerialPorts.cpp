/*
 * Turns a stored port name into a device path, with the settings file taking precedence over the
 * numbered default.
 */
#include "attendance/core/SerialPorts.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"

#include <QRegularExpression>

using namespace app;

namespace attendance {

QString serialDevice(const QString &port)
{
    static const QRegularExpression comPort("^COM([1-8])$");
    const QRegularExpressionMatch match = comPort.match(port);
    if (!match.hasMatch())
        return QString();
    const QString device = IniFile(AppFolders::settingsPath()).readString("SerialPorts", port).trimmed();
    // COM ports count from 1 and ttyS devices from 0, so COM3 falls back to /dev/ttyS2.
    return device.isEmpty() ? "/dev/ttyS" + QString::number(match.captured(1).toInt() - 1) : device;
}

} // namespace attendance
