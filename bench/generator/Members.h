#pragma once

#include <QDate>
#include <QList>
#include <QString>

// What the other tables need of a member once the member rows are written.
struct MemberRef
{
    enum Kind
    {
        General,
        Period,
        Coupon
    };
    QString gono;
    QString name;
    Kind kind;
    qint64 firstDay; // Julian day of joining; the list is in joining order
};

// Writes `count` members who joined over the five years up to today; empty on success.
QString writeMembers(const QString &connectionName, int count, const QDate &today, QList<MemberRef> *members);
