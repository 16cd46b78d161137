#pragma once

#include "sales/core/ProgramAttributes.h"

#include <QString>

class DataTable;

// Orders the catalogue by code and appends a program numbered after the
// highest code, priced 0 with a period of 0 months.
bool AppendProgram(DataTable *programs, QString *error);

// Copies the list's current code and value into the program being edited;
// false when the list has no row.
bool PickAttribute(DataTable *program, Attribute attribute, const DataTable &list);
