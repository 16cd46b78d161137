#pragma once

namespace app {
class ScreenRegistry;
}

namespace downloads {

// Tells the main window which of its help-menu items this part opens.
void registerScreens(app::ScreenRegistry &registry);

} // namespace downloads
