#pragma once

#include <QString>

namespace sales {

// The two kinds of rows in a member's goods ledger.
inline const QString SaleRow = QStringLiteral("매출");
inline const QString PaymentRow = QStringLiteral("입금");

// How a goods sale or a payment is paid.
inline const QString PaidInCash = QStringLiteral("현금");
inline const QString PaidByCard = QStringLiteral("신용카드");
inline const QString PaidFromPoints = QStringLiteral("적립금");

// False, with a message, for any other text: the kind decides the points.
bool isPayKind(const QString &kind, QString *error);

// The points a sale moves on the amount paid now: earned at the cash or card
// rate (percent), or the amount itself taken from the points when paid from
// points. Never rounded.
double salePoints(const QString &kind, double paid, double cashRate, double creditRate);

} // namespace sales
