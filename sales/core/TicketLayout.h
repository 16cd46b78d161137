#pragma once

#include "app/core/PageText.h"

#include <QDateTime>
#include <QList>

namespace sales {

struct TicketSale;

// The ticket is printed only for the receipt printer that has a layout.
bool printsTickets(const QString &printerModel);

inline const QString TicketFont = QStringLiteral("굴림체");

// The lines of the printed ticket, top to bottom, 1 mm from the left edge.
QList<app::PageText> ticketTexts(const TicketSale &sale, const QString &sangho, const QDateTime &printedAt);

} // namespace sales
