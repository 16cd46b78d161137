/*
 * Builds the program's paths on one folder held in a file-wide variable, which setAppDir fills and
 * appDir reads. The two photo functions use no shared state: they only rework the text they are
 * given.
 */
#include "app/core/AppFolders.h"

#include <QCoreApplication>
#include <QDir>

namespace app {

namespace {
QString g_appDir;
} // namespace

void AppFolders::setAppDir(const QString &dir)
{
    g_appDir = QDir::cleanPath(QDir(dir).absolutePath());
}

QString AppFolders::appDir()
{
    // Filled on first use and then kept; applicationDirPath() needs the QCoreApplication to exist
    // by then.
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
    // "/club/Data/" has lost its slash by now, so last is 5 and the result "/club/Images/"; a bare
    // "Data" has no slash and becomes "Data/".
    if (last >= 0 && path.mid(last + 1).compare("data", Qt::CaseInsensitive) == 0)
        return path.left(last) + "/Images/";
    return path.endsWith('/') ? path : path + '/';
}

QString AppFolders::photoFileName(const QString &gono)
{
    QString name;
    for (const QChar c : gono) {
        const bool plain = c.isLetterOrNumber() || c == '-' || c == '_';
        // Percent encoding leaves dots and tildes alone unless told otherwise: with them listed,
        // ".." becomes "%2E%2E".
        name += plain ? QString(c) : QString::fromLatin1(QString(c).toUtf8().toPercentEncoding({}, ".~"));
    }
    return name + ".jpg";
}

} // namespace app
