/*
 * Ties menu item names to the dialog classes that open for them, as modal entries in the registry
 * it is given.
 */
#include "sales/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "sales/ui/TFrmDamdang.h"
#include "sales/ui/TFrmProgram.h"
#include "sales/ui/TFrmProgramInit.h"
#include "sales/ui/TFrmSangPum.h"
#include "sales/ui/TFrmTicket.h"

namespace sales {

void registerScreens(app::ScreenRegistry &registry)
{
    registry.addModal<TFrmProgramInit>("menuProgramInit");
    // Passes its access explicitly; the other entries take addModal's default.
    registry.addModal<TFrmProgram>("menuProgram", app::Access::Unrestricted);
    registry.addModal<TFrmDamdang>("menuDamdang");
    registry.addModal<TFrmSangPum>("menuSangPum");
    registry.addModal<TFrmTicket>("menuTicket");
}

} // namespace sales
