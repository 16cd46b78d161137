/*
 * Keeps a list of recipient rows for a view and turns changes to it into the signals the view
 * listens for. The list arrives whole through setRows, ticks change through setAllTicked, toggle
 * or setData, and a caller reads the outcome from rows(), since the ticks live in the rows
 * themselves. The number and tick columns are answered here and the others by the subclass's
 * text(), so the titles have to include those first two columns as well.
 */
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace messaging {

// A recipient list as the send windows show it: a running number, a check
// box and the row's own texts. Only the check box can be changed. Row needs
// a `bool ticked`; the subclass gives the titles and the texts.
template <typename Row> class TickedRowsModel : public QAbstractTableModel
{
public:
    static constexpr int NumberColumn = 0;
    static constexpr int TickColumn = 1;

    TickedRowsModel(const QStringList &titles, QObject *parent)
        : QAbstractTableModel(parent), m_titles(titles)
    {
    }

    void setRows(const QList<Row> &rows)
    {
        // The reset pair makes attached views drop their indexes, which may not fit the new list.
        // Ticks start as the given rows carry them.
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    const QList<Row> &rows() const { return m_rows; }

    void setAllTicked(bool ticked)
    {
        for (Row &row : m_rows)
            row.ticked = ticked;
        // One signal spans the whole column. An empty list sends none, because rowCount() - 1
        // would be -1 and give no valid index.
        if (!m_rows.isEmpty())
            emit dataChanged(index(0, TickColumn), index(rowCount() - 1, TickColumn), {Qt::CheckStateRole});
    }
    void toggle(int row)
    {
        // A row outside the list, such as -1, is ignored. Going through setData lets it send the
        // change signal.
        if (row >= 0 && row < rowCount())
            setData(index(row, TickColumn), m_rows.at(row).ticked ? Qt::Unchecked : Qt::Checked,
                    Qt::CheckStateRole);
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // Table cells have no children, so a valid parent has 0 rows.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_titles.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return {};
        const Row &row = m_rows.at(index.row());
        if (role == Qt::CheckStateRole && index.column() == TickColumn)
            return row.ticked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole || index.column() == TickColumn)
            return {};
        return index.column() == NumberColumn ? QVariant(index.row() + 1)
                                              : QVariant(text(row, index.column()));
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override
    {
        if (!index.isValid() || index.column() != TickColumn || role != Qt::CheckStateRole)
            return false;
        // The check state arrives as a number; a value other than Qt::Checked unticks the row.
        m_rows[index.row()].ticked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        // Without this flag the view draws the box but a click does not change it.
        if (index.column() == TickColumn)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return role == Qt::DisplayRole ? QVariant(m_titles.value(section)) : QVariant();
    }

protected:
    // The text of one of the row's own columns (after the number and the tick).
    virtual QString text(const Row &row, int column) const = 0;

private:
    // Its size is also the column count.
    QStringList m_titles;
    QList<Row> m_rows;
};

} // namespace messaging
