#pragma once

#include "sales/core/ProgramAttributes.h"

#include <QString>

namespace app {
class DataTable;
}

namespace sales {

// Orders the catalogue by code and appends a program numbered after the
// highest code, priced 0 with a period of 0 months.
bool appendProgram(app::DataTable *programs, QString *error);
// Saves the program being added or edited; a new one is numbered again when
// another desk took its code meanwhile.
bool saveProgram(app::DataTable *programs, QString *error);

// Copies the list's current code and value into the program being edited;
// false when the list has no row.
bool pickAttribute(app::DataTable *program, Attribute attribute, const app::DataTable &list);

} // namespace sales
