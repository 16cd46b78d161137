/*
 * Stores the openers of menu items and guards the unrestricted ones against a restricted session.
 */
#include "app/ui/ScreenRegistry.h"

#include "app/core/Session.h"
#include "app/ui/Msg.h"

namespace app {

void ScreenRegistry::add(const QString &menuItem, Opener opener, Access access)
{
    if (access == Access::Unrestricted) {
        m_unrestricted.insert(menuItem);
        // The check runs at each opening, so it follows whoever is logged on then, not at
        // registration.
        opener = [open = std::move(opener)](QWidget *parent) {
            if (unrestrictedMayGoOn(parent))
                open(parent);
        };
    }
    m_openers.emplace(menuItem, std::move(opener));
}

bool unrestrictedMayGoOn(QWidget *parent)
{
    if (!session().restricted())
        return true;
    Msg::warning(parent, "사용할 권한이 없습니다.");
    return false;
}

} // namespace app
