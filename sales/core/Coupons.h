#pragma once

#include <QDateTime>
#include <QString>

namespace app {
class DataTable;
}

namespace sales {

// Appends a coupon sale for the member shown: cash, nothing sold yet.
bool appendCouponSale(app::DataTable *coupons, const app::DataTable &members, QString *error);

// Saves the coupon sale `coupons` holds in append state, dated by the sale
// date box and timed `now`, and adds it to the member: OutPay, OutCount and
// Jancount grow by the sale, and the status becomes "True" when uses are left.
// One transaction; on any failure nothing is written and the row stays as typed.
bool saveCouponSale(app::DataTable *coupons, app::DataTable *members, const QString &saleDate,
                    const QDateTime &now, QString *error);

// Deletes the current coupon sale and takes it off the member; the status
// stays, and uses already spent can leave Jancount below zero. One transaction.
bool deleteCouponSale(app::DataTable *coupons, app::DataTable *members, QString *error);

} // namespace sales
