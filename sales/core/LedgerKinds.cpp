/*
 * Checks how a sale is paid and turns the amount paid into the points it moves.
 */
#include "sales/core/LedgerKinds.h"

namespace sales {

bool isPayKind(const QString &kind, QString *error)
{
    if (kind == PaidInCash || kind == PaidByCard || kind == PaidFromPoints)
        return true;
    *error = QString("'입금구분' 항목은 %1, %2, %3 가운데 하나를 고르세요.")
                 .arg(PaidInCash, PaidByCard, PaidFromPoints);
    return false;
}

double salePoints(const QString &kind, double paid, double cashRate, double creditRate)
{
    if (kind == PaidInCash)
        return paid * cashRate / 100;
    if (kind == PaidByCard)
        return paid * creditRate / 100;
    // Negative, so adding the result to a balance takes the points off.
    return -paid;
}

} // namespace sales
