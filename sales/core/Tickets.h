#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace app {
class DataTable;
}

namespace sales {

// What a saved ticket sale says on the printed ticket.
struct TicketSale
{
    QString name;
    double price = 0;
    double persons = 0;
    double total = 0;
};

// Orders the ticket kinds by code and appends one numbered after the highest
// code ("0000"), priced 0.
bool appendTicketKind(app::DataTable *kinds, QString *error);
// Saves the kind being added or edited; a new one is numbered again when
// another desk took its code meanwhile.
bool saveTicketKind(app::DataTable *kinds, QString *error);

// Appends the sale of the current kind to one person at its price, dated and
// timed `now`. False, with the reason, when there is no kind.
bool appendTicketSale(app::DataTable *sales, const app::DataTable &kinds, const QDateTime &now,
                      QString *error);

// The person count as typed: empty counts one person, otherwise a whole
// number of at least 0. Nothing, with the reason, for anything else.
std::optional<double> personCount(const QString &text, QString *error);

// Posts the sale being added, its count a whole number; what it says goes to `saved`.
// On a refusal the row stays as typed.
bool saveTicketSale(app::DataTable *sales, TicketSale *saved, QString *error);

} // namespace sales
