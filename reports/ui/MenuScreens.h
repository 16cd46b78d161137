#pragma once

namespace app {
class ScreenRegistry;
}

namespace reports {

// Tells the main window which of its menu items this part opens.
void registerScreens(app::ScreenRegistry &registry);

} // namespace reports
