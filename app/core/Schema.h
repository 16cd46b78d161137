#pragma once

#include "app/core/DatabaseAlias.h"

#include <QList>
#include <QString>

namespace app {

// The one description of every table: it drives the DDL, the grid captions and
// hidden columns, and the length of every editor.
enum class FieldType
{
    AutoInc,
    Text,
    Number,
    Integer,
    Logical,
    Memo
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // characters, for text fields
    QString label;
    bool hidden = false;

    bool isText() const { return type == FieldType::Text || type == FieldType::Memo; }
    bool isNumeric() const
    {
        return type == FieldType::Number || type == FieldType::Integer || type == FieldType::AutoInc;
    }
};

struct IndexPart
{
    QString field;
    bool descending = false;
};

struct IndexDef
{
    QString name;
    QList<IndexPart> parts;
    bool unique = false;
    bool caseInsensitive = true;
    QString expression = {}; // when set, the index holds this SQL expression (the same on both back ends)
};

struct TableDef
{
    QString fileName; // the table's file name in the old layout, e.g. "Gomast.DB"
    QString name;     // the SQL table name, e.g. "Gomast"
    QString title;    // what it holds, in the operator's words, e.g. "회원"
    QList<FieldDef> fields;
    QList<IndexDef> indexes; // secondary (and, for Temp, the unique key) in creation order
    int since = 0;           // the schema version that first made it; 0: every version

    const FieldDef *field(const QString &fieldName) const;
    const IndexDef *index(const QString &indexName) const;
    QString keyField() const; // the auto-increment field, empty when there is none
    QString sqlIndexName(const IndexDef &index) const;
};

namespace Schema {
// Every table in creation order.
const QList<TableDef> &tables();
// Look-up by SQL name or file name, ignoring letter case; nullptr when unknown.
const TableDef *find(const QString &name);
// A table, column or index name as the statements of the schema write it.
QString sqlName(const QString &identifier);
QString createTableSql(const TableDef &table, Backend backend);
QString addColumnSql(const TableDef &table, const FieldDef &field, Backend backend);
QString createIndexSql(const TableDef &table, const IndexDef &index, Backend backend);
// The layout version this program writes and understands.
constexpr int Version = 313;
} // namespace Schema

} // namespace app
