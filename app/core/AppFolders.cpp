#include "app/core/AppFolders.h"

#include "app/core/IniFile.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

namespace {
QString g_appDir;

QString aliasFile()
{
    return AppFolders::appFile("Aliases.ini");
}

QString findAliasSection(const IniFile &ini, const QString &aliasName)
{
    const QString wanted = aliasName.trimmed().toLower();
    for (const QString &section : ini.sections())
        if (section.trimmed().toLower() == wanted)
            return section;
    return {};
}
} // namespace

void AppFolders::setAppDir(const QString &dir)
{
    g_appDir = QDir::cleanPath(QDir(dir).absolutePath());
}

QString AppFolders::appDir()
{
    if (g_appDir.isEmpty())
        g_appDir = QCoreApplication::applicationDirPath();
    return g_appDir;
}

QString AppFolders::appFile(const QString &name)
{
    return appDir() + '/' + name;
}

QString AppFolders::settingsPath()
{
    return appFile("Kinetrum.ini");
}

QString AppFolders::defaultDataDir()
{
    return appFile("Data");
}

QString AppFolders::defaultBackupDir()
{
    return appFile("Backup");
}

QString AppFolders::photoFolderFor(const QString &dataDir)
{
    QString path = dataDir;
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    // Folders above the data folder may well be called "data" too; they are not ours to rename.
    const int last = path.lastIndexOf('/');
    if (last >= 0 && path.mid(last + 1).compare("data", Qt::CaseInsensitive) == 0)
        return path.left(last) + "/Images/";
    return path.endsWith('/') ? path : path + '/';
}

bool EnsureAlias(const QString &aliasName, QString *error)
{
    IniFile ini(aliasFile());
    if (!ini.readError().isEmpty()) {
        if (error)
            *error = ini.path() + ": " + ini.readError();
        return false;
    }
    if (!findAliasSection(ini, aliasName).isEmpty())
        return true;
    QDir().mkpath(AppFolders::defaultDataDir());
    ini.writeString(aliasName, "DRIVER", "QSQLITE");
    ini.writeString(aliasName, "PATH", AppFolders::defaultDataDir());
    const bool written = ini.save();
    if (!written && error)
        *error = ini.path() + ": " + ini.lastError();
    return written;
}

QString GetAliasPath(const QString &aliasName)
{
    const IniFile ini(aliasFile());
    const QString section = findAliasSection(ini, aliasName);
    const QString path = section.isEmpty() ? QString() : ini.readString(section, "PATH");
    return path.isEmpty() ? AppFolders::defaultDataDir() : path;
}

} // namespace app
