/*
 * Stores openers by menu item name; adding a name again replaces its earlier opener.
 */
#include "app/ui/ScreenRegistry.h"

namespace app {

void ScreenRegistry::add(const QString &menuItem, Opener opener)
{
    m_openers.emplace(menuItem, std::move(opener));
}

} // namespace app
