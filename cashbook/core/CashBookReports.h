#pragma once

#include <QString>

class QSqlDatabase;
class QSqlQuery;

namespace cashbook {

// The printed reports' rows over a period, from and to inclusive. Each query
// runs on q (a forward-only query of db reads a year of a large book a row at
// a time); its row reader turns the current row into a plain value.

// The cash book: every entry in book order, with its running balance.
struct CashBookLine
{
    qint64 no2 = 0;
    QString date;
    QString code;
    QString name;
    QString text;
    double income = 0;
    double expense = 0;
    double balance = 0;
};
bool queryCashBook(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to,
                   QString *error);
CashBookLine cashBookLine(const QSqlQuery &q);

// Totals by account: one row per code and name the entries carry, the
// carry-forward entries' "0000" and codes no longer listed included, ordered
// by code and name.
struct AccountTotal
{
    QString code;
    QString name;
    double income = 0;
    double expense = 0;
};
bool queryAccountTotals(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to,
                        QString *error);
AccountTotal accountTotal(const QSqlQuery &q);

// The ledger by account: the entries whose code is in the account code list,
// under the account's current name, by code, then date, then order of entry.
struct LedgerLine
{
    QString code;
    QString name;
    QString date;
    QString text;
    double income = 0;
    double expense = 0;
};
bool queryLedger(QSqlQuery &q, const QSqlDatabase &db, const QString &from, const QString &to,
                 QString *error);
LedgerLine ledgerLine(const QSqlQuery &q);

} // namespace cashbook
