/*
 * Turns a named section of Aliases.ini into the place where a desk's data lives, and adds a SQLite
 * section when the name has none. Callers get a DatabaseAlias by value, and each call builds its
 * own IniFile, so no state is kept here between calls. Every look-up goes through
 * findAliasSection, which returns the section's spelling in the file, or an empty text when it is
 * absent.
 */
#include "app/core/DatabaseAlias.h"

#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace app {

namespace {
QString aliasFile()
{
    return AppFolders::appFile("Aliases.ini");
}

QString findAliasSection(const IniFile &ini, const QString &aliasName)
{
    // Both names are trimmed and lower-cased, so "quorvel2 " finds [Quorvel2]; when two sections
    // match, the first that sections() lists wins.
    const QString wanted = aliasName.trimmed().toLower();
    for (const QString &section : ini.sections())
        if (section.trimmed().toLower() == wanted)
            return section;
    return {};
}
} // namespace

DatabaseAlias DatabaseAlias::sqliteFolder(const QString &dataDir)
{
    DatabaseAlias alias;
    alias.path = dataDir;
    return alias;
}

QString DatabaseAlias::place() const
{
    if (backend == Backend::Sqlite)
        return path + "/Kinetrum.db";
    // A service takes precedence over host and database. Without one, user "desk", no host, port
    // 5433 and database "club" give "desk@localhost:5433/club".
    if (!service.isEmpty())
        return "service=" + service;
    QString where = host.isEmpty() ? QStringLiteral("localhost") : host;
    if (port > 0)
        where += ':' + QString::number(port);
    return (user.isEmpty() ? QString() : user + '@') + where + '/' + database;
}

DatabaseAlias readDatabaseAlias(const QString &aliasName)
{
    const IniFile ini(aliasFile());
    const QString section = findAliasSection(ini, aliasName);
    DatabaseAlias alias;
    // An absent section reads as empty for every key, which leads to the defaults: SQLite in the
    // default data folder.
    auto read = [&](const char *key) {
        return section.isEmpty() ? QString() : ini.readString(section, key).trimmed();
    };
    // A relative path is the application folder's, so the folder can be moved or renamed whole.
    const QString path = read("PATH");
    alias.path = path.isEmpty() ? AppFolders::defaultDataDir()
                                : QDir::cleanPath(QDir(AppFolders::appDir()).absoluteFilePath(path));
    // Any other DRIVER, or none, leaves the SQLite default. A PORT that is empty or not a number
    // becomes 0, which place() leaves out.
    if (read("DRIVER").compare("QPSQL", Qt::CaseInsensitive) == 0) {
        alias.backend = Backend::Postgres;
        alias.host = read("HOST");
        alias.port = read("PORT").toInt();
        alias.database = read("DATABASE");
        alias.user = read("USER");
        alias.service = read("SERVICE");
    }
    return alias;
}

bool EnsureAlias(const QString &aliasName, QString *error)
{
    IniFile ini(aliasFile());
    // Checked before the look-up, so that a file that could not be read is not taken for one that
    // lacks the alias.
    if (!ini.readError().isEmpty()) {
        if (error)
            *error = ini.path() + ": " + ini.readError();
        return false;
    }
    if (!findAliasSection(ini, aliasName).isEmpty())
        return true;
    QDir().mkpath(AppFolders::defaultDataDir());
    ini.writeString(aliasName, "DRIVER", "QSQLITE");
    ini.writeString(aliasName, "PATH",
                    QDir(AppFolders::appDir()).relativeFilePath(AppFolders::defaultDataDir()));
    const bool written = ini.save();
    if (!written && error)
        *error = ini.path() + ": " + ini.lastError();
    return written;
}

QString missingDataFolder(const QString &aliasName)
{
    const IniFile ini(aliasFile());
    // Asked first because readDatabaseAlias would answer an absent alias with the default folder.
    if (findAliasSection(ini, aliasName).isEmpty())
        return {};
    const DatabaseAlias alias = readDatabaseAlias(aliasName);
    return alias.backend == Backend::Sqlite && !QFileInfo(alias.path).isDir() ? alias.path : QString();
}

QString GetAliasPath(const QString &aliasName)
{
    return readDatabaseAlias(aliasName).path;
}

} // namespace app
