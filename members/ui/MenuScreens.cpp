/*
 * Ties three menu item names to the modal screens they open: the member screen, the birthday
 * recalculation and TFrmZipcode.
 */
#include "members/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "members/ui/TFrmBirthDayCalcu.h"
#include "members/ui/TFrmCustomer.h"
#include "members/ui/TFrmZipcode.h"

namespace members {

void registerScreens(app::ScreenRegistry &registry)
{
    registry.addModal<TFrmCustomer>("menuCustomer");
    registry.addModal<TFrmBirthDayCalcu>("menuBirthDayCalcu");
    registry.addModal<TFrmZipcode>("menuZipcode");
}

} // namespace members
