#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class QSqlDatabase;

namespace reports {

// One day of the daily revenue summary (report 601): the day's takings by
// source and means of payment. Tickets and lockers count as cash; reward
// points count in neither total.
struct DailyRevenueRow
{
    QString gdate;
    double proPayCash = 0;
    double proPayCredit = 0;
    double cupPayCash = 0;
    double cupPayCredit = 0;
    double salePayCash = 0;
    double salePayCredit = 0;
    double salePayPoint = 0;
    double ipjangPay = 0;
    double racaPay = 0;
    double totalCashPay = 0;
    double totalCreditPay = 0;
    double proMiPay = 0;

    // In the order of dailyRevenueFields().
    QVariantList values() const;
};

// Temp's report columns, in order, and their captions.
const QStringList &dailyRevenueFields();
QList<std::pair<QString, QString>> dailyRevenueCaptions();

// The nine grouped statements the summary adds up, with :sDate and :eDate.
QStringList dailyRevenueStatements();

// The summary of the period in day order, read without writing anything.
bool dailyRevenueRows(const QSqlDatabase &db, const QString &from, const QString &to,
                      QList<DailyRevenueRow> *rows, QString *error);

} // namespace reports
