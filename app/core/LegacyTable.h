#pragma once

#include "app/core/Cp949Text.h"
#include "app/core/ParadoxMemo.h"
#include "app/core/ParadoxTable.h"

#include <QStringList>
#include <QVariantList>

#include <memory>

namespace app {

struct FieldDef;
struct TableDef;

// An old program's table file read as rows of a described table: each field
// found by its name, its values as the schema stores them (text decoded from
// code page 949, dates and times as text, logicals as 1 and 0).
class LegacyTable
{
public:
    explicit LegacyTable(const TableDef &table);

    // Refused when the file cannot be read, or holds a field the table does
    // not describe or of a type that cannot be stored in it.
    bool open(const QString &path, const QString &memoPath, QString *error);
    QString fileName() const { return m_fileName; }
    int recordCount() const { return m_paradox.recordCount(); }
    // The described fields the file holds, the key first.
    const QStringList &fields() const { return m_names; }
    int position(const QString &fieldName) const;

    // The next record's values in the order of fields(); false at the end
    // (then *error is empty) or with the table, row and field named.
    bool next(QVariantList *row, QString *error);

private:
    struct Column
    {
        int source = 0; // the file's field
        const FieldDef *target = nullptr;
    };
    bool value(const Column &column, QVariant *stored, QString *why);
    bool store(const Column &column, const QVariant &read, QVariant *stored, QString *why) const;

    const TableDef &m_table;
    ParadoxTable m_paradox;
    std::unique_ptr<ParadoxMemo> m_memo;
    Cp949Decoder m_decoder;
    QString m_fileName;
    QList<Column> m_columns;
    QStringList m_names;
    int m_next = 0;
};

} // namespace app
