#pragma once

namespace app {
class ScreenRegistry;
}

namespace members {

// Tells the main window which of its menu items this part opens.
void registerScreens(app::ScreenRegistry &registry);

} // namespace members
