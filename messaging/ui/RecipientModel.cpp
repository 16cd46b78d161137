/*
 * Supplies the name, mobile and home number texts of a recipient list with tick boxes; other
 * columns get an empty text here.
 */
#include "messaging/ui/RecipientModel.h"

namespace messaging {

RecipientModel::RecipientModel(QObject *parent)
    : TickedRowsModel({"순번", "선택", "성명", "이동전화", "전화번호"}, parent)
{
}

QString RecipientModel::text(const Recipient &recipient, int column) const
{
    switch (column) {
    case NameColumn: return recipient.name;
    case MobileColumn: return recipient.mobile;
    case HomeColumn: return recipient.home;
    default: return {};
    }
}

} // namespace messaging
