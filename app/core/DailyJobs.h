#pragma once

#include <QString>

// The member status refresh is due while the last run recorded in
// Kinetrum.ini is another day; a run without the file never refreshes.
bool DailyRefreshDue();
// Records today as the last run, noting a change of year; false with the reason when it cannot.
bool StoreLastRun(QString *error);
