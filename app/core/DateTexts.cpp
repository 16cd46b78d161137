/*
 * Converts between QDate and stored date text, and names weekdays.
 */
#include "app/core/DateTexts.h"

#include "app/core/TextRules.h"

#include <QRegularExpression>

namespace app {

QString WeekdayName(const QDate &date)
{
    static const char *names[] = {"일", "월", "화", "수", "목", "금", "토"};
    // Qt counts Monday as 1 and Sunday as 7, so 7 % 7 = 0 picks the Sunday name at the front.
    return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

QDate dateFromText(const QString &text)
{
    static const QRegularExpression form("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool IsDateText(const QString &text)
{
    // Ten characters are needed, so 2024-1-5 fails here though dateFromText() takes it.
    if (StripText(text, " ").size() <= 9)
        return false;
    return dateFromText(text).isValid();
}

QString DateText(const QDate &date)
{
    return date.toString("yyyy-MM-dd");
}

} // namespace app
