#pragma once

#include <QList>
#include <QString>

// The club's fixed lists: code lists, programs, tickets, trainers and goods.
// The member rows refer to them by code and name, as the screens would.
struct ProgramItem
{
    QString code, name, gubunCode, gubun, weekCode, week, timeCode;
    int months;
    QString daesangCode, daesang;
    int pay;
};

struct Trainer
{
    QString code, name;
};

struct Goods
{
    QString code, name;
    int pay;
};

namespace Catalogue {
const QList<ProgramItem> &programs();
const QList<Trainer> &trainers();
const QList<Goods> &goods();
// Writes every list into its table; empty on success, otherwise the reason.
QString write(const QString &connectionName);
} // namespace Catalogue
