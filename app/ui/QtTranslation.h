#pragma once

namespace app {

// Qt's own texts (standard buttons, input and file dialogs) and its calendar
// and number formats in Korean, whatever the machine's locale. False when
// Qt's Korean translation is not installed; its texts then stay in English.
bool installQtTranslation();

} // namespace app
