#pragma once

#include <QDateTime>
#include <QString>

namespace app {
class DataTable;
}

namespace sales {

// Orders the catalogue by code and appends goods numbered after the highest
// code ("0000"), priced 0.
bool appendGoods(app::DataTable *goods, QString *error);
// Saves the goods being added or edited; new goods are numbered again when
// another desk took their code meanwhile.
bool saveGoods(app::DataTable *goods, QString *error);

// Orders the catalogue by name and moves to the first goods whose name equals
// or follows `name` (the last when none does); false when the catalogue is empty.
bool findGoods(app::DataTable *goods, const QString &name);

// Appends a goods sale of one piece for the member shown.
bool appendGoodsSale(app::DataTable *ledger, const app::DataTable &members, QString *error);

// Copies the current goods into the sale being edited: its price as unit
// price, total and amount paid, quantity 1, nothing owing, cash. False when
// the catalogue has no row.
bool pickGoods(app::DataTable *ledger, const app::DataTable &goods);

// Saves the goods sale `ledger` holds in append state (its amounts filled from
// the dialog) as a row of kind "매출" dated by the sale date box and timed
// `now`, with the points of `Setup`'s rates on the amount paid, and adds it to
// the member: OutPay by the total, MiPay by what is left owing, BonusJanPay by
// the points. One transaction; on any failure nothing is written and the row
// stays as typed.
bool saveGoodsSale(app::DataTable *ledger, app::DataTable *members, const QString &saleDate,
                   const QDateTime &now, QString *error);

} // namespace sales
