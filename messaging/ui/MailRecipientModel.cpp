#include "messaging/ui/MailRecipientModel.h"

#include <QStringList>

namespace messaging {

void MailRecipientModel::setRecipients(const QList<MailRecipient> &recipients)
{
    beginResetModel();
    m_recipients = recipients;
    endResetModel();
}

void MailRecipientModel::setAllTicked(bool ticked)
{
    for (MailRecipient &recipient : m_recipients)
        recipient.ticked = ticked;
    if (!m_recipients.isEmpty())
        emit dataChanged(index(0, TickColumn), index(rowCount() - 1, TickColumn), {Qt::CheckStateRole});
}

void MailRecipientModel::toggle(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex tick = index(row, TickColumn);
    setData(tick, m_recipients.at(row).ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

QStringList MailRecipientModel::tickedAddresses() const
{
    QStringList addresses;
    for (const MailRecipient &recipient : m_recipients)
        if (recipient.ticked)
            addresses << recipient.address;
    return addresses;
}

int MailRecipientModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_recipients.size());
}

int MailRecipientModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MailRecipientModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const MailRecipient &recipient = m_recipients.at(index.row());
    if (role == Qt::CheckStateRole && index.column() == TickColumn)
        return recipient.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn: return index.row() + 1;
    case NameColumn: return recipient.name;
    case AddressColumn: return recipient.address;
    default: return {};
    }
}

bool MailRecipientModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != TickColumn || role != Qt::CheckStateRole)
        return false;
    m_recipients[index.row()].ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags MailRecipientModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == TickColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant MailRecipientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList titles{"순번", "선택", "성명", "이메일"};
    return titles.value(section);
}

} // namespace messaging
