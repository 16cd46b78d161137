/*
 * Derives a lock file name from the application folder and role, then tries once to lock it.
 */
#include "app/core/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace app {

SingleInstance::SingleInstance(const QString &appDir, const QString &role)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    const QByteArray id =
        QCryptographicHash::hash(appDir.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString suffix = role.isEmpty() ? QString() : '-' + role;
    m_lock = std::make_unique<QLockFile>(folder + "/kinetrum-" + QString::fromLatin1(id) + suffix + ".lock");
    // Zero turns off expiry by age; otherwise a lock held through a long run could count as stale.
    m_lock->setStaleLockTime(0);
    m_acquired = m_lock->tryLock(0);
}

} // namespace app
