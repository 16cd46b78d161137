#pragma once

#include <QString>

namespace app {

// The member status refresh is due while the last run recorded in
// Kinetrum.ini is another day; a run without the file never refreshes.
bool dailyRefreshDue();
// Records today as the last run, noting a change of year; false with the reason when it cannot.
bool storeLastRun(QString *error);

} // namespace app
