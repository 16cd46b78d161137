#pragma once

#include <QDateTime>
#include <QString>

namespace app {
class DataTable;
}

namespace sales {

// Appends a payment for the member shown: cash, nothing received yet.
bool appendPayment(app::DataTable *ledger, const app::DataTable &members, QString *error);

// Saves the payment `ledger` holds in append state (description, amount and
// kind filled from the dialog) as a row of kind "입금" dated by the payment
// date box and timed `now`. The member owes the amount less (below zero is
// credit), a payment from points spends as many points (the balance may go
// below zero), and the member's last date becomes today. Any amount is taken.
// One transaction; on any failure nothing is written and the row stays as typed.
bool savePayment(app::DataTable *ledger, app::DataTable *members, const QString &paymentDate,
                 const QDateTime &now, QString *error);

// Deletes the current row of the member's goods ledger and reverses it on the
// member: a sale ("매출") its amount, what it left owing and its points; a
// payment ("입금") what it paid and the points it spent; a row of any other
// kind leaves the member alone. One transaction.
bool deleteLedgerRow(app::DataTable *ledger, app::DataTable *members, QString *error);

} // namespace sales
