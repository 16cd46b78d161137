#pragma once

#include <QDate>
#include <QString>

namespace app {

// Dates are stored as text YYYY-MM-DD, whose text order is time order.
QString WeekdayName(const QDate &date);
bool IsDateText(const QString &text);
QString DateText(const QDate &date);
// A date text YYYY-MM-DD as a date; invalid when it is not one.
QDate dateFromText(const QString &text);

} // namespace app
