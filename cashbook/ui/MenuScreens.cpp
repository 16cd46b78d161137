/*
 * Ties the menu key "menuAccount" to the modal cash-book screen, for operators with unrestricted
 * access.
 */
#include "cashbook/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "cashbook/ui/TFrmAccount.h"

namespace cashbook {

void registerScreens(app::ScreenRegistry &registry)
{
    registry.addModal<TFrmAccount>("menuAccount", app::Access::Unrestricted);
}

} // namespace cashbook
