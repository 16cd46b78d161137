#include "app/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "app/ui/TFrmAbout.h"
#include "app/ui/TFrmSetup.h"
#include "app/ui/TFrmUser.h"
#include "app/ui/TFrmUserList.h"

namespace app {

void registerScreens(ScreenRegistry &registry)
{
    registry.addModal<TFrmUserList>("menuUserList");
    registry.addModal<TFrmSetup>("menuSetup");
    registry.addModal<TFrmUser>("menuUser");
    registry.addModal<TFrmAbout>("menuAbout");
}

} // namespace app
