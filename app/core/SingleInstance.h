#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

namespace app {

// One running copy per application folder (and role: the kiosk runs beside the
// desk): a lock held for the whole run and released by the system when the
// process ends, however it ends.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &appDir, const QString &role = {});
    bool acquired() const { return m_acquired; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
};

} // namespace app
