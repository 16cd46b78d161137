/*
 * Shows connection slots as a read-only table whose cell texts are themselves the stored state.
 * addSlot appends a row with starting texts, setText changes single cells later, and allFinished
 * judges by the address column alone. A slot is known by its row, counted from 0 in the order of
 * adding, until clearSlots drops them all.
 */
#include "messaging/ui/MailSlotList.h"

#include <QHeaderView>

namespace messaging {

MailSlotList::MailSlotList(QWidget *parent) : QTableWidget(0, ColumnCount, parent)
{
    setHorizontalHeaderLabels({"Email Address", "Error Notes", "no", "Tick"});
    setShowGrid(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    // The address takes what the other columns leave, so all four stay in view.
    horizontalHeader()->setSectionResizeMode(AddressColumn, QHeaderView::Stretch);
    setColumnWidth(NotesColumn, 120);
    setColumnWidth(NumberColumn, 36);
    setColumnWidth(TickColumn, 56);
}

void MailSlotList::clearSlots()
{
    setRowCount(0);
}

void MailSlotList::addSlot(const QString &address)
{
    const int slot = rowCount();
    insertRow(slot);
    // The texts stand in the order of Column. A new column needs a text here too, since the loop
    // runs to ColumnCount.
    const QStringList texts{address, "Connecting...", "nil", "0"};
    for (int column = 0; column < ColumnCount; ++column)
        setItem(slot, column, new QTableWidgetItem(texts.at(column)));
}

QString MailSlotList::text(int slot, Column column) const
{
    const QTableWidgetItem *cell = item(slot, column);
    return cell ? cell->text() : QString();
}

void MailSlotList::setText(int slot, Column column, const QString &text)
{
    // A slot outside the table has no item, so nothing happens then; text() answers an empty
    // string in the same case.
    if (QTableWidgetItem *cell = item(slot, column))
        cell->setText(text);
}

void MailSlotList::clearNotes()
{
    for (int slot = 0; slot < rowCount(); ++slot)
        setText(slot, NotesColumn, {});
}

// Also true when there are no rows. With two slots of which only the second has an empty address,
// the first already gives false.
bool MailSlotList::allFinished() const
{
    for (int slot = 0; slot < rowCount(); ++slot)
        if (!text(slot, AddressColumn).isEmpty())
            return false;
    return true;
}

} // namespace messaging
