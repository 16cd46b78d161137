/*
 * Presents a DataTable to Qt views as a flat grid, with row numbers taken from the table's key
 * order and column numbers from its field list. No cell is kept here: data() asks the table when a
 * view asks, which may make the table read rows. The table's signals drive the views, a reload
 * becoming a model reset and a changed row a dataChanged across its columns.
 */
#include "app/core/DataSource.h"

#include "app/core/Amounts.h"
#include "app/core/DataTable.h"

namespace app {

DataSource::DataSource(DataTable *table, QObject *parent) : QAbstractTableModel(parent), m_table(table)
{
    connect(table, &DataTable::reloaded, this, [this] {
        // A reload may change both the number and the order of rows, so views must drop their
        // indexes.
        beginResetModel();
        endResetModel();
    });
    connect(table, &DataTable::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

bool DataSource::isHiddenColumn(int column) const
{
    // value() gives a default field for a column out of range instead of reading past the list.
    return m_table->def().fields.value(column).hidden;
}

int DataSource::columnOf(const QString &field) const
{
    return m_table->fieldIndex(field);
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_table->recordCount();
}

int DataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_table->def().fields.size());
}

QVariant DataSource::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const FieldDef &field = m_table->def().fields[index.column()];
    const bool numeric = field.type == FieldType::Number || field.type == FieldType::Integer;
    if (role == Qt::TextAlignmentRole)
        return numeric ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                       : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant value = m_table->valueAt(index.row(), index.column());
    if (role == Qt::EditRole || value.isNull())
        return value;
    if (numeric)
        return formatAmount(value.toDouble());
    if (field.type == FieldType::Logical)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value;
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    const FieldDef &field = m_table->def().fields[section];
    return field.label.isEmpty() ? field.name : field.label;
}

} // namespace app
