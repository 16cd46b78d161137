#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace app {

// The settings of the old program's Kinetrum.ini that this program reads.
namespace LegacySettings {
struct Setting
{
    QString section;
    QString key;
    QString value;
};

// The old Kinetrum.ini in the first of the folders that holds one (any
// letter case); empty when none does.
QString find(const QStringList &folders);
// The settings this program reads, from the file in code page 949 (or
// UTF-8 when it is valid UTF-8). False with the reason when it cannot be read.
bool read(const QString &path, QList<Setting> *settings, QString *error);
// Writes them into this installation's settings file; "SMTP/0", ... in *written.
bool write(const QList<Setting> &settings, const QString &iniPath, QStringList *written, QString *error);
} // namespace LegacySettings

} // namespace app
