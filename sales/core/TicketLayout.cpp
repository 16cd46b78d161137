/*
 * Tells whether a printer model has a ticket layout and turns a TicketSale into positioned lines
 * of text.
 */
#include "sales/core/TicketLayout.h"

#include "app/core/Amounts.h"
#include "sales/core/Tickets.h"

using namespace app;

namespace sales {

namespace {
// In tenths of a millimetre.
constexpr int Left = 10;
}

bool printsTickets(const QString &printerModel)
{
    return printerModel == "SRP-350";
}

QList<PageText> ticketTexts(const TicketSale &sale, const QString &sangho, const QDateTime &printedAt)
{
    // The second number is the position down the page, so a line put between two others means
    // moving those below it.
    return {
        {Left, 10, 60, "  일 일 입 장 권  "},
        {Left, 80, 40, "  종  목: " + sale.name},
        {Left, 130, 40, "  금  액: " + formatAmount(sale.price)},
        {Left, 180, 40, "  인원수: " + formatAmount(sale.persons) + " 명"},
        {Left, 230, 40, "  합  계: " + formatAmount(sale.total) + " 원"},
        {Left, 290, 30, "  저희 " + sangho + "를"},
        {Left, 330, 30, "  이용해 주셔서 감사합니다."},
        {Left, 380, 35, "  " + printedAt.toString("yyyy-MM-dd HH:mm:ss")},
    };
}

} // namespace sales
