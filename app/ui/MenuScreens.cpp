/*
 * Binds menu item names to the functions that open their screens. Dialogs go through addModal,
 * which builds a new one for each choice, while the setup and user entries hand over an
 * editCurrent function that takes the parent widget directly.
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
    registry.add("menuSetup", &TFrmSetup::editCurrent);
    registry.add("menuUser", &TFrmUser::editCurrent);
    registry.addModal<TFrmAbout>("menuAbout");
    registerCleanupScreens(registry);
    registry.addModal<TFrmBackup>("menuBackup");
    registry.addModal<TFrmRestore>("menuRestore");
    registry.addModal<TFrmImport>("menuImport");
    registry.addModal<TFrmExport>("menuExport");
}

} // namespace app
