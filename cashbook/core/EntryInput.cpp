/*
 * Checks the texts of the entry boxes and builds an Entry from them. Date, income and expense are
 * checked in that order and the first bad one ends the work, so *error names a single box.
 */
#include "cashbook/core/EntryInput.h"

#include "app/core/DateTexts.h"

#include <QRegularExpression>

using namespace app;

namespace cashbook {

namespace {

std::optional<double> amount(const QString &text, const QString &box, QString *error)
{
    // Written out rather than left to toDouble(), which also takes "nan", "inf" and "1e5".
    static const QRegularExpression number("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$");
    // Commas go wherever they stand, so "1,234" reads as 1234.
    const QString plain = QString(text).remove(',').trimmed();
    if (plain.isEmpty())
        return 0.0;
    if (!number.match(plain).hasMatch()) {
        *error = QString("'%1' 항목에는 숫자를 입력하세요.").arg(box);
        return std::nullopt;
    }
    return plain.toDouble();
}

} // namespace

std::optional<Entry> entryFromBoxes(const EntryBoxes &boxes, QString *error)
{
    if (!IsDateText(boxes.date)) {
        *error = "날짜를 정확히 입력하세요";
        return std::nullopt;
    }
    const std::optional<double> income = amount(boxes.income, "수입금액", error);
    if (!income)
        return std::nullopt;
    const std::optional<double> expense = amount(boxes.expense, "지출금액", error);
    if (!expense)
        return std::nullopt;
    // The date is parsed and written out again, so it is stored in DateText's form however it was
    // typed.
    return Entry{DateText(dateFromText(boxes.date)), boxes.code, boxes.name, boxes.text, *income, *expense};
}

} // namespace cashbook
