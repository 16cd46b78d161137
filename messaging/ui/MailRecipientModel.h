#pragma once

#include "messaging/ui/TickedRowsModel.h"

#include <QString>

namespace messaging {

struct MailRecipient
{
    QString name;
    QString address;
    bool ticked = true;
};

// The list of "발송 예정 명단": name and e-mail address.
class MailRecipientModel : public TickedRowsModel<MailRecipient>
{
public:
    enum Column
    {
        NameColumn = TickColumn + 1,
        AddressColumn,
        ColumnCount
    };

    explicit MailRecipientModel(QObject *parent = nullptr);
    // The ticked rows' addresses, in list order.
    QStringList tickedAddresses() const;

protected:
    QString text(const MailRecipient &recipient, int column) const override;
};

} // namespace messaging
