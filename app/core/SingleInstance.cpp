#include "app/core/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace app {

namespace {

bool tryLock(std::unique_ptr<QLockFile> *lock, const QString &path)
{
    *lock = std::make_unique<QLockFile>(path);
    (*lock)->setStaleLockTime(0);
    return (*lock)->tryLock(0);
}

} // namespace

SingleInstance::SingleInstance(const QString &appDir, const QString &role)
{
    // The lock lives in the folder it guards, so every start on that folder
    // finds it, whatever its environment says (a runtime folder differs after su).
    const QString name = "kinetrum" + (role.isEmpty() ? QString() : '-' + role) + ".lock";
    m_acquired = tryLock(&m_lock, QDir(appDir).filePath('.' + name));
    if (m_acquired || m_lock->error() != QLockFile::PermissionError)
        return;
    // A folder this account may only read: one copy per account then.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray id =
        QCryptographicHash::hash(appDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_acquired = tryLock(&m_lock, folder + '/' + QString::fromLatin1(id) + '-' + name);
}

} // namespace app
