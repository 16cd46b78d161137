#pragma once

#include <QAbstractTableModel>

namespace app {

class DataTable;

// The item model a grid shows for a table object: one column per field, in
// the table's order, captions from the field labels. Rows are read only when
// shown.
class DataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSource(DataTable *table, QObject *parent = nullptr);

    DataTable *table() const { return m_table; }
    bool isHiddenColumn(int column) const;
    int columnOf(const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    DataTable *m_table = nullptr;
};

} // namespace app
