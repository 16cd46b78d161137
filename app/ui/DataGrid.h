#pragma once

#include <QTableView>

namespace app {

class DataSource;
class DataTable;

// A read-only grid over a data source (or any model set on it): whole-row selection, hidden fields
// left out, and the selected row kept in step with the table's current row.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(QWidget *parent = nullptr);

    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return m_source; }
    DataTable *table() const;
    // Shows only these fields, in this order.
    void showFields(const QStringList &fields);
    // Typing never searches: Qt's search reads row after row, seconds on a
    // large table, and at the desk typed digits are a card reader's.
    void keyboardSearch(const QString &) override {}

private:
    void followTable();
    void applyHiddenColumns();

    DataSource *m_source = nullptr;
    bool m_syncing = false;
};

} // namespace app
