/*
 * Adds and saves programs under generated codes and copies attribute picks into them. The code is
 * chosen before the row is appended, and appendProgram and saveProgram must keep to the same
 * highest-code numbering.
 */
#include "sales/core/ProgramCatalogue.h"

#include "app/core/DataTable.h"
#include "sales/core/CodeNumbering.h"

using namespace app;

namespace sales {

bool appendProgram(DataTable *programs, QString *error)
{
    const QString code = nextCodeAfterHighest(programs, "IProgramCode", "ProgramCode", error);
    if (code.isEmpty())
        return false;
    // A period never picked means 0 months, and is stored so: registrations compute end dates from it.
    if (programs->append() && programs->setValue("ProgramCode", code) && programs->setValue("Pay", 0) &&
        programs->setValue("ProgramTime", 0))
        return true;
    *error = programs->lastError();
    programs->cancel();
    return false;
}

bool saveProgram(DataTable *programs, QString *error)
{
    return postNumbered(programs, "ProgramCode", Numbering::AfterHighest, error);
}

bool pickAttribute(DataTable *program, Attribute attribute, const DataTable &list)
{
    if (list.recNo() < 0)
        return false;
    // One pair of names serves for reading the list and writing the program. The edit must already
    // be open, since it is neither started nor posted here.
    const AttributeFields fields = fieldsOf(attribute);
    return program->setValue(fields.code, list.value(fields.code)) &&
           program->setValue(fields.value, list.value(fields.value));
}

} // namespace sales
