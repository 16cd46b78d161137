#pragma once

#include <QDialog>

namespace app {

class DataTable;

// An entry dialog on one row of a table. Each form offers static calls, appendNew
// and editCurrent, that put the row in its state, run the dialog and say whether
// the row was posted. However the dialog ends (OK, Cancel, Esc or the close box),
// what was not posted is cancelled here, so the table is back in browse state
// without the caller having to remember it.
class EntryForm : public QDialog
{
    Q_OBJECT
public:
    DataTable *table() const { return m_table; }

protected:
    EntryForm(DataTable *table, QWidget *parent);
    void done(int result) override;

    // Each puts the row in its state; false, with the operator told, when it cannot.
    static bool startAppend(QWidget *parent, DataTable *table);
    static bool startEdit(QWidget *parent, DataTable *table);
    // A table of one row: edits it, or appends it when there is none.
    static bool startSingleRow(QWidget *parent, DataTable *table);

private:
    DataTable *m_table = nullptr;
};

} // namespace app
