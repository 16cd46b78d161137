/*
 * Supplies the name and address texts of a list with tick boxes and collects the addresses of the
 * rows still ticked. Other columns get an empty text here, and with no row ticked the list is
 * empty.
 */
#include "messaging/ui/MailRecipientModel.h"

namespace messaging {

MailRecipientModel::MailRecipientModel(QObject *parent)
    : TickedRowsModel({"순번", "선택", "성명", "이메일"}, parent)
{
}

QStringList MailRecipientModel::tickedAddresses() const
{
    QStringList addresses;
    for (const MailRecipient &recipient : rows())
        if (recipient.ticked)
            addresses << recipient.address;
    return addresses;
}

QString MailRecipientModel::text(const MailRecipient &recipient, int column) const
{
    switch (column) {
    case NameColumn: return recipient.name;
    case AddressColumn: return recipient.address;
    default: return {};
    }
}

} // namespace messaging
