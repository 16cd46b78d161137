/*
 * Ties each program attribute to its field names and to its list in TDm, and adds or changes rows
 * of such a list. The caller passes the table and the attribute separately, so the two must belong
 * together: fieldsOf decides which fields are written.
 */
#include "sales/core/ProgramAttributes.h"

#include "app/core/TDm.h"
#include "sales/core/CodeNumbering.h"

using namespace app;

namespace sales {

AttributeFields fieldsOf(Attribute attribute)
{
    switch (attribute) {
    case Attribute::Gubun: return {"GubunCode", "Gubun"};
    case Attribute::Daesang: return {"DaesangCode", "Daesang"};
    case Attribute::Time: return {"TimeCode", "ProgramTime"};
    case Attribute::Week: return {"WeekCode", "Week"};
    }
    return {};
}

AttributeList listOf(const TDm &dm, Attribute attribute)
{
    switch (attribute) {
    case Attribute::Gubun: return {dm.DbGubun, dm.DsGubun};
    case Attribute::Daesang: return {dm.DbDaesang, dm.DsDaesang};
    case Attribute::Time: return {dm.DbProgramTime, dm.DsProgramtime};
    case Attribute::Week: return {dm.DbWeek, dm.DsWeek};
    }
    return {};
}

bool addListCode(DataTable *list, Attribute attribute, const QString &value, QString *error)
{
    const AttributeFields fields = fieldsOf(attribute);
    // An empty code means failure. Nothing is appended yet, so there is no row to cancel.
    const QString code = nextCodeAfterLastRow(*list, fields.code, error);
    if (code.isEmpty())
        return false;
    if (!(list->append() && list->setValue(fields.code, code) && list->setValue(fields.value, value))) {
        *error = list->lastError();
        list->cancel();
        return false;
    }
    // The numbering named here must match the function that chose the code above, or a renumbered
    // row would follow a different rule.
    if (postNumbered(list, fields.code, Numbering::AfterLastRow, error))
        return true;
    list->cancel();
    return false;
}

bool changeListValue(DataTable *list, Attribute attribute, const QString &value, QString *error)
{
    // A refused post ends in the same cancel as a refused value.
    if (list->edit() && list->setValue(fieldsOf(attribute).value, value) && list->post())
        return true;
    *error = list->lastError();
    list->cancel();
    return false;
}

} // namespace sales
