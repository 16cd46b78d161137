#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

namespace messaging {

struct MailRecipient
{
    QString name;
    QString address;
    bool ticked = true;
};

// The list of "발송 예정 명단": running number, a check box, name and e-mail
// address. Only the check box can be changed.
class MailRecipientModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        NumberColumn,
        TickColumn,
        NameColumn,
        AddressColumn,
        ColumnCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setRecipients(const QList<MailRecipient> &recipients);
    void setAllTicked(bool ticked);
    void toggle(int row);
    // The ticked rows' addresses, in list order.
    QStringList tickedAddresses() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<MailRecipient> m_recipients;
};

} // namespace messaging
