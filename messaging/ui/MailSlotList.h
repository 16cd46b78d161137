#pragma once

#include <QTableWidget>

namespace messaging {

// "ListView1": one row per connection slot with the address it works on
// (empty once the slot has finished), its state, its recipient mark and its
// activity.
class MailSlotList : public QTableWidget
{
    Q_OBJECT
public:
    enum Column
    {
        AddressColumn,
        NotesColumn,
        NumberColumn,
        TickColumn,
        ColumnCount
    };

    explicit MailSlotList(QWidget *parent = nullptr);

    void clearSlots();
    void addSlot(const QString &address);
    QString text(int slot, Column column) const;
    void setText(int slot, Column column, const QString &text);
    void clearNotes();
    // Every slot has finished.
    bool allFinished() const;
};

} // namespace messaging
