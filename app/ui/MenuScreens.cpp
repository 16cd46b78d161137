/*
 * Ties menu item names to the code that opens their screens, filling the registry it is given.
 */
#include "app/ui/MenuScreens.h"

#include "app/ui/CleanupScreens.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmBackup.h"
#include "app/ui/TFrmExport.h"
#include "app/ui/TFrmImport.h"
#include "app/ui/TFrmRestore.h"
#include "app/ui/TFrmSetup.h"
#include "app/ui/TFrmUser.h"
#include "app/ui/TFrmUserList.h"

namespace app {

void registerScreens(ScreenRegistry &registry)
{
    registry.addModal<TFrmUserList>("menuUserList");
    // editCurrent is called with the parent widget alone, so it serves as an opener directly.
    registry.add("menuSetup", &TFrmSetup::editCurrent, Access::Unrestricted);
    registry.add("menuUser", &TFrmUser::editCurrent);
    registry.addModal<TFrmAbout>("menuAbout");
    registerCleanupScreens(registry);
    // Unrestricted marks the item for the menu and also makes its opener check the session at each
    // choice.
    registry.addModal<TFrmBackup>("menuBackup", Access::Unrestricted);
    registry.addModal<TFrmRestore>("menuRestore", Access::Unrestricted);
    registry.addModal<TFrmImport>("menuImport", Access::Unrestricted);
    registry.addModal<TFrmExport>("menuExport", Access::Unrestricted);
}

} // namespace app
