#pragma once

#include <QString>

namespace app {

// Start-up passes over the data folder: make every missing table and index,
// then bring tables of older releases up to the current layout.
struct CreatedTables
{
    bool gomast = false;
    bool setup = false;
    bool temp = false;
};

// Both return an empty text on success, otherwise the reason the start-up stops.
// Nothing that exists is ever dropped, emptied or re-created.
QString CreateTables(CreatedTables *created);
QString UpgradeTables(const CreatedTables &created);

// The stored layout version: "VerInfo" / "Ver" of Kinetrum.ini, 2 when missing or not a whole number.
int storedLayoutVersion();

} // namespace app
