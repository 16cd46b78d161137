#pragma once

namespace app {
class ScreenRegistry;
}

namespace sales {

// Tells the main window which of its menu items this part opens.
void registerScreens(app::ScreenRegistry &registry);

} // namespace sales
