/*
 * Starts a table row's append or edit for a dialog and cancels what is left unposted when the
 * dialog ends.
 */
#include "app/ui/EntryForm.h"

#include "app/core/DataTable.h"
#include "app/ui/Msg.h"

namespace app {

EntryForm::EntryForm(DataTable *table, QWidget *parent) : QDialog(parent), m_table(table) {}

void EntryForm::done(int result)
{
    // accept(), reject() and the close box all come through here, so a form must post before it
    // accepts or its entries are dropped.
    m_table->cancel();
    QDialog::done(result);
}

namespace {
bool started(QWidget *parent, DataTable *table, bool ok)
{
    if (!ok)
        Msg::error(parent, table->lastError());
    return ok;
}
} // namespace

bool EntryForm::startAppend(QWidget *parent, DataTable *table)
{
    return started(parent, table, table->append());
}

bool EntryForm::startEdit(QWidget *parent, DataTable *table)
{
    return started(parent, table, table->edit());
}

bool EntryForm::startSingleRow(QWidget *parent, DataTable *table)
{
    return started(parent, table, table->isEmpty() ? table->append() : table->edit());
}

} // namespace app
