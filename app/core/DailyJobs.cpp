/*
 * Compares and records the day of the last run in the settings file, under LastExec. The due check
 * must come before storeLastRun, after which the same day no longer counts as due.
 */
#include "app/core/DailyJobs.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/IniFile.h"

namespace app {

bool dailyRefreshDue()
{
    const IniFile ini(AppFolders::settingsPath());
    if (!ini.exists())
        return false;
    return ini.readString("LastExec", "0") != DateText(Clock::today());
}

bool storeLastRun(QString *error)
{
    IniFile ini(AppFolders::settingsPath());
    const QString today = DateText(Clock::today());
    const bool existed = ini.exists();
    const QString previous = ini.readString("LastExec", "0");
    ini.writeString("LastExec", "0", today);
    // The first four characters are the year: from 2024-12-31 to 2025-01-01 they differ, so entry
    // "1" is set to False.
    if (!existed || today.left(4) != previous.left(4))
        ini.writeString("LastExec", "1", "False");
    if (!ini.save()) {
        *error = ini.lastError();
        return false;
    }
    return true;
}

} // namespace app
