#include "messaging/ui/RecipientModel.h"

namespace messaging {

void RecipientModel::setRecipients(const QList<Recipient> &recipients)
{
    beginResetModel();
    m_recipients = recipients;
    endResetModel();
}

void RecipientModel::setAllTicked(bool ticked)
{
    for (Recipient &recipient : m_recipients)
        recipient.ticked = ticked;
    if (!m_recipients.isEmpty())
        emit dataChanged(index(0, TickColumn), index(rowCount() - 1, TickColumn), {Qt::CheckStateRole});
}

int RecipientModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_recipients.size());
}

int RecipientModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant RecipientModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Recipient &recipient = m_recipients.at(index.row());
    if (role == Qt::CheckStateRole && index.column() == TickColumn)
        return recipient.ticked ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && index.column() == NumberColumn)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case NumberColumn: return index.row() + 1;
    case NameColumn: return recipient.name;
    case MobileColumn: return recipient.mobile;
    case HomeColumn: return recipient.home;
    default: return {};
    }
}

bool RecipientModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != TickColumn || role != Qt::CheckStateRole)
        return false;
    m_recipients[index.row()].ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags RecipientModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.column() == TickColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant RecipientModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return {};
    static const QStringList titles{"순번", "선택", "성명", "이동전화", "전화번호"};
    return titles.value(section);
}

} // namespace messaging
