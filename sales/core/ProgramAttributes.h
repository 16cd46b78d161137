#pragma once

#include <QString>

namespace app {
class DataSource;
class DataTable;
class TDm;
} // namespace app

namespace sales {

// The four attributes of a program, each picked from its own code list. The
// list and the program name the code and value fields alike, so a pick is a
// copy field by field.
enum class Attribute
{
    Gubun,
    Daesang,
    Time,
    Week
};

struct AttributeFields
{
    QString code;
    QString value;
};
AttributeFields fieldsOf(Attribute attribute);

struct AttributeList
{
    app::DataTable *table = nullptr;
    app::DataSource *source = nullptr;
};
AttributeList listOf(const app::TDm &dm, Attribute attribute);

// A new row numbered after the list's last row, holding the value; nothing is
// left behind when the value is refused.
bool addListCode(app::DataTable *list, Attribute attribute, const QString &value, QString *error);
// The current row's value; the row stays as it was when the value is refused.
bool changeListValue(app::DataTable *list, Attribute attribute, const QString &value, QString *error);

} // namespace sales
