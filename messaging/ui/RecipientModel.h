#pragma once

#include "messaging/core/Recipients.h"

#include <QAbstractTableModel>
#include <QList>

namespace messaging {

// The recipient list of "전송 명단": running number, a check box, name,
// mobile and home number. Only the check box can be changed.
class RecipientModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NumberColumn,
        TickColumn,
        NameColumn,
        MobileColumn,
        HomeColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRecipients(const QList<Recipient> &recipients);
    const QList<Recipient> &recipients() const { return m_recipients; }
    void setAllTicked(bool ticked);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Recipient> m_recipients;
};

} // namespace messaging
