#pragma once

#include <QString>

class QSqlRecord;

namespace reports {

// One position on a label sheet.
struct MailingLabel
{
    QString cardno; // the member number, or BlankCard
    QString juso1;
    QString juso2;
    QString gname;
    QString zipcode;
};

// The card number of a position left blank: it takes a label and prints nothing.
inline const QString BlankCard = "N";

MailingLabel blankLabel();
// A mailing-list row's label: the workplace address when its Dmto is exactly
// "직장", the home address otherwise (empty or "자택" alike).
MailingLabel memberLabel(const QSqlRecord &row);

} // namespace reports
