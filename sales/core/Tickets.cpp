/*
 * Keeps the ticket kinds and records sales of them. A sale is appended from the current kind with
 * a count of one, and saveTicketSale later checks the count, fills the TicketSale for printing and
 * posts the row. Kinds are numbered after the highest code both when appended and when saved.
 */
#include "sales/core/Tickets.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "sales/core/CodeNumbering.h"
#include "sales/core/MemberRows.h"

#include <QRegularExpression>

using namespace app;

namespace sales {

namespace {
const QString CountBox = "인 원 수";
}

bool appendTicketKind(DataTable *kinds, QString *error)
{
    const QString code = nextCodeAfterHighest(kinds, "IProgramCode", "ProgramCode", error);
    if (code.isEmpty())
        return false;
    if (kinds->append() && kinds->setValue("ProgramCode", code) && kinds->setValue("Pay", 0))
        return true;
    *error = kinds->lastError();
    kinds->cancel();
    return false;
}

bool saveTicketKind(DataTable *kinds, QString *error)
{
    return postNumbered(kinds, "ProgramCode", Numbering::AfterHighest, error);
}

bool appendTicketSale(DataTable *sales, const DataTable &kinds, const QDateTime &now, QString *error)
{
    if (kinds.recNo() < 0) {
        *error = "판매할 입장권이 없습니다.";
        return false;
    }
    if (!sales->append()) {
        *error = sales->lastError();
        return false;
    }
    // One price fills both Danga and OutPay, which agree because the count starts at 1: a 5000
    // ticket starts with a total of 5000.
    const QVariant price = kinds.value("Pay");
    if (setFields(sales,
                  {{"GDate", DateText(now.date())},
                   {"GMonth", DateText(now.date()).left(7)},
                   {"GWeek", WeekdayName(now.date())},
                   {"GTime", now.toString("hh:mm")},
                   {"SangCode", kinds.value("ProgramCode")},
                   {"SangPumName", kinds.value("ProgramName")},
                   {"Danga", price},
                   {"su", 1},
                   {"OutPay", price}},
                  error))
        return true;
    sales->cancel();
    return false;
}

std::optional<double> personCount(const QString &text, QString *error)
{
    // Separators go first, so "1,200" is read as 1200, and a box of blanks counts as empty.
    const QString plain = QString(text).remove(',').trimmed();
    if (plain.isEmpty())
        return 1;
    // Digits only, so signs and decimals are refused. Nine digits cap the count at 999999999,
    // which a double holds exactly.
    static const QRegularExpression whole("^\\d{1,9}$");
    if (!whole.match(plain).hasMatch()) {
        *error = QString("'%1' 항목에는 0 이상의 정수를 입력하세요.").arg(CountBox);
        return std::nullopt;
    }
    return plain.toDouble();
}

bool saveTicketSale(DataTable *sales, TicketSale *saved, QString *error)
{
    if (sales->state() != DataTable::State::Insert) {
        *error = "새로 입력한 자료가 없습니다.";
        return false;
    }
    // A count saved without its box having been left is held to the same rule.
    const std::optional<double> persons = personCount(sales->text("su"), error);
    // Writing the count back turns an empty one into 1 in the row itself. `saved` is read
    // afterwards, so it carries the count being posted.
    if (!persons || !setFields(sales, {{"su", *persons}}, error))
        return false;
    *saved = {sales->text("SangPumName"), sales->number("Danga"), sales->number("su"),
              sales->number("OutPay")};
    // `saved` is already filled when the post is refused, so use it only after a true result.
    if (sales->post())
        return true;
    *error = sales->lastError();
    return false;
}

} // namespace sales
