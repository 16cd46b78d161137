/*
 * Writes and checks DataTable rows for the code that adds or deletes them. appendMemberRow and
 * stampNewRow both write through setFields, so a refused value reaches the caller with the table's
 * own error text. Nothing here posts a row; that step stays with the caller.
 */
#include "sales/core/MemberRows.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"

using namespace app;

namespace sales {

bool setFields(DataTable *rows, const FieldValues &values, QString *error)
{
    for (const auto &[field, value] : values) {
        if (!rows->setValue(field, value)) {
            *error = rows->lastError();
            return false;
        }
    }
    return true;
}

bool appendMemberRow(DataTable *rows, const DataTable &members, const FieldValues &values, QString *error)
{
    if (!rows->append()) {
        *error = rows->lastError();
        return false;
    }
    // The number and name come first, so an entry in `values` for either field would be set after
    // them and win.
    if (setFields(rows,
                  FieldValues{{"Gono", members.value("Gono")}, {"Name", members.value("Name")}} + values,
                  error))
        return true;
    rows->cancel();
    return false;
}

QString stampNewRow(DataTable *rows, const QString &dateBox, const QString &message, const QDateTime &now,
                    QString *error)
{
    if (rows->state() != DataTable::State::Insert) {
        *error = "새로 입력한 자료가 없습니다.";
        return {};
    }
    if (!IsDateText(dateBox)) {
        *error = message;
        return {};
    }
    const QDate date = dateFromText(dateBox);
    if (!setFields(
            rows, {{"GDate", DateText(date)}, {"GWeek", WeekdayName(date)}, {"GTime", now.toString("hh:mm")}},
            error))
        return {};
    return DateText(date);
}

qint64 rowToDelete(const DataTable &rows, QString *error)
{
    // A row still being added or edited gives 0, just like an empty table, so it cannot be deleted
    // half typed.
    const qint64 key = rows.state() == DataTable::State::Browse ? rows.currentKey() : 0;
    if (key == 0)
        *error = "삭제할 자료가 없습니다.";
    return key;
}

} // namespace sales
