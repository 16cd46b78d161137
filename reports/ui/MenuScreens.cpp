#include "reports/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"

namespace reports {

void registerScreens(app::ScreenRegistry & /*registry*/) {}

} // namespace reports
