#pragma once

namespace app {

class ScreenRegistry;

// Tells the main window which of its menu items this part opens.
void registerScreens(ScreenRegistry &registry);

} // namespace app
