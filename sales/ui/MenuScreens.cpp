#include "sales/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "sales/ui/TFrmDamdang.h"
#include "sales/ui/TFrmProgram.h"
#include "sales/ui/TFrmProgramInit.h"

namespace sales {

void registerScreens(app::ScreenRegistry &registry)
{
    registry.addModal<TFrmProgramInit>("menuProgramInit");
    registry.addModal<TFrmProgram>("menuProgram");
    registry.addModal<TFrmDamdang>("menuDamdang");
}

} // namespace sales
