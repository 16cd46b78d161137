#pragma once

#include <QList>
#include <QString>

namespace members {

struct PhoneMember
{
    QString gono;
    QString name;
    QString lastDate; // the last visit, "" for none
};

// The members whose mobile number ends in these four digits, the most recent
// visitor first, then by number. Anything but exactly four digits finds none:
// false with the reason, as when the read fails.
bool membersByLastFour(const QString &connectionName, const QString &digits, QList<PhoneMember> *found,
                       QString *error);

// Whether typed text is four digits, the whole of what the lookup takes.
bool isLastFour(const QString &text);

} // namespace members
