#pragma once

#include "bench/generator/Members.h"

// What members did over the last three years, in the order it happened:
// program registrations, visits and the goods ledger. Each returns an empty
// text on success, otherwise the reason.
QString writeRegistrations(const QString &connectionName, const QList<MemberRef> &members, int count,
                           const QDate &today);
QString writeVisits(const QString &connectionName, const QList<MemberRef> &members, int count,
                    const QDate &today);
QString writeLedger(const QString &connectionName, const QList<MemberRef> &members, int count,
                    const QDate &today);
// The member totals the screens keep up to date: visits, last visit, current period, sales and receivable.
QString summariseMembers(const QString &connectionName);
