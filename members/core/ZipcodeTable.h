#pragma once

#include <QString>

namespace app {
class DataTable;
}

namespace members {

// Orders the postal codes by Dong and moves to the first row whose Dong equals
// or follows `dong` (the last row when none does; nothing on an empty table).
// False with the reason when the table cannot be read.
bool findDong(app::DataTable *zipcodes, const QString &dong, QString *error);

} // namespace members
