#include "cashbook/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"

namespace cashbook {

void registerScreens(app::ScreenRegistry &)
{
}

} // namespace cashbook
