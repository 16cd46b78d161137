#pragma once

#include <QString>

namespace app {

// What the About box says of this machine.
struct SystemInfo
{
    QString operatingSystem; // distribution name and version
    QString owner;           // the login user's full name
    QString organisation;    // Linux keeps none
    QString memory;          // physical memory, "8,192 MB"
};
SystemInfo readSystemInfo();
// "#,### MB" of a total in KB, the remainder dropped.
QString memoryText(qint64 totalKb);

} // namespace app
