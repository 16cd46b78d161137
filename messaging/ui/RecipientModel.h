#pragma once

#include "messaging/core/Recipients.h"
#include "messaging/ui/TickedRowsModel.h"

namespace messaging {

// The recipient list of "전송 명단": name, mobile and home number.
class RecipientModel : public TickedRowsModel<Recipient>
{
public:
    enum Column
    {
        NameColumn = TickColumn + 1,
        MobileColumn,
        HomeColumn,
        ColumnCount
    };

    explicit RecipientModel(QObject *parent = nullptr);

protected:
    QString text(const Recipient &recipient, int column) const override;
};

} // namespace messaging
