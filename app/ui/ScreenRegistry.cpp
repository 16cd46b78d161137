#include "app/ui/ScreenRegistry.h"

namespace app {

void ScreenRegistry::add(const QString &menuItem, Opener opener)
{
    m_openers.insert(menuItem, std::move(opener));
}

} // namespace app
