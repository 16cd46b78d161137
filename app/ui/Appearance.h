#pragma once

namespace app {

// The look every screen shares: "굴림" and "굴림체" map to the Nanum fonts,
// and hints show after 100 ms.
void installAppearance();

} // namespace app
