/*
 * Fills, saves and deletes registrations and brings the member's period, status and totals into
 * line with them. The append and pick functions only set fields; saving and deleting do their
 * database work inside runDeskAction. Both lock the member before working out the period, and both
 * compare dates as text in the form DateText gives.
 */
#include "sales/core/Registrations.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "sales/core/DeskAction.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/MemberRows.h"
#include "sales/core/MoneyInput.h"

#include <optional>

using namespace app;

namespace sales {

namespace {

// Each name is read from the program and written to the registration unchanged, so a name added
// here has to exist in both tables.
const QStringList ProgramFields{"ProgramCode", "ProgramName", "GubunCode",   "Gubun",       "WeekCode",
                                "Week",        "TimeCode",    "ProgramTime", "DaesangCode", "Daesang"};

// A period admits on `today` when it has begun; it cannot have ended, having been chosen by its end.
QString periodStatus(const QVariant &firstDay, const QDate &today)
{
    // Comparing as text needs dates with the year first and padded parts, as in 2024-05-09 before
    // 2024-05-10. No running registration leaves the first day null and gives "False", as does a
    // period that starts tomorrow.
    return !firstDay.isNull() && firstDay.toString() <= DateText(today) ? "True" : "False";
}

std::optional<QString> dateFromBox(const QString &text, const QString &message, QString *error)
{
    if (IsDateText(text))
        return DateText(dateFromText(text));
    *error = message;
    return std::nullopt;
}

} // namespace

QDate periodEndDate(const QDate &start, int months)
{
    // The months must be added before the day is taken off. From 1 March 2023, one month gives 1
    // April and then 31 March; the other order would go through 28 February and end on 28 March.
    return start.addMonths(months).addDays(-1);
}

bool appendRegistration(DataTable *registrations, const DataTable &members, const QDate &today,
                        QString *error)
{
    return appendMemberRow(registrations, members,
                           {{"Outpay", 0},
                            {"InPay", 0},
                            {"MiPay", 0},
                            {"GDate", DateText(today)},
                            {"PayGubun", PaidInCash},
                            {"StartTime", "00:00"},
                            {"EndTime", "24:00"}},
                           error);
}

bool pickProgram(DataTable *registrations, const DataTable &programs)
{
    if (programs.recNo() < 0)
        return false;
    for (const QString &field : ProgramFields)
        if (!registrations->setValue(field, programs.value(field)))
            return false;
    // Both amounts take the price, so a program priced 50000 starts as charged 50000 and paid
    // 50000.
    return registrations->setValue("Outpay", programs.value("Pay")) &&
           registrations->setValue("InPay", programs.value("Pay"));
}

bool pickTrainer(DataTable *registrations, const DataTable &trainers)
{
    return trainers.recNo() >= 0 && registrations->setValue("DamdangNo", trainers.value("DamdangNo")) &&
           registrations->setValue("DamdangName", trainers.value("DamdangName"));
}

bool followRegistrations(const QString &connectionName, const QVariant &gono, const QDate &today,
                         QString *error)
{
    QVariantList period;
    // MIN and MAX give one row even when no registration matches, with nulls that clear the
    // member's period and hours. Registrations of 1 to 31 May, 09:00 to 12:00, and 15 May to 14
    // June, 18:00 to 21:00, give 1 May to 14 June, 09:00 to 21:00. `period` is indexed only after
    // the select has succeeded.
    return selectRow(connectionName,
                     "SELECT MIN(StartDate), MAX(EndDate), MIN(StartTime), MAX(EndTime) FROM Registry "
                     "WHERE Gono = ? AND EndDate >= ?",
                     {gono, DateText(today)}, &period, error) &&
           changeMember(connectionName, gono,
                        "StartDate = ?, EndDate = ?, StartTime = ?, EndTime = ?, Status = ?",
                        {period[0], period[1], period[2], period[3], periodStatus(period[0], today)}, error);
}

bool saveRegistration(DataTable *registrations, DataTable *members, const RegistrationBoxes &boxes,
                      const QDate &today, QString *error)
{
    // Noted before post() can change the state, because the action below still needs to know
    // whether the row was new.
    const bool adding = registrations->state() == DataTable::State::Insert;
    if (!adding && registrations->state() != DataTable::State::Edit) {
        *error = "저장할 등록 자료가 없습니다.";
        return false;
    }
    // All five boxes are read before any field is set, so a bad one leaves the row untouched.
    const auto startDate = dateFromBox(boxes.startDate, "기간시작일을 정확히 입력하세요", error);
    if (!startDate)
        return false;
    const auto endDate = dateFromBox(boxes.endDate, "기간만료일를 정확히 입력하세요", error);
    if (!endDate)
        return false;
    const auto registered = dateFromBox(boxes.registrationDate, "등록일을 정확히 입력하세요", error);
    if (!registered)
        return false;
    const auto startTime = timeFromBox(boxes.startTime, "이용시간 시작", error);
    if (!startTime)
        return false;
    const auto endTime = timeFromBox(boxes.endTime, "이용시간 종료", error);
    if (!endTime)
        return false;
    // GMonth is the first seven characters of the date text: 2024-05-20 gives 2024-05. Times
    // arrive padded to HH:MM, which lets MIN and MAX order them correctly as text.
    if (!setFields(registrations,
                   {{"GDate", *registered},
                    {"GMonth", registered->left(7)},
                    {"StartDate", *startDate},
                    {"EndDate", *endDate},
                    {"StartTime", *startTime},
                    {"EndTime", *endTime}},
                   error))
        return false;

    const QString db = registrations->connectionName();
    const QVariant gono = registrations->value("Gono");
    const qint64 key = registrations->currentKey();
    const double charged = registrations->number("Outpay");
    const double owing = registrations->number("MiPay");
    return runDeskAction(
        registrations, members,
        [&](QString *error) {
            if (!hasMember(gono, error))
                return false;
            // What the member's totals hold of this row is what is stored now, whatever the dialog saw.
            QVariantList before{0.0, 0.0};
            // A new row skips the select and keeps 0 and 0, so its full amounts are added to the
            // member.
            if (!adding && !selectLockedRow(db,
                                            "SELECT coalesce(Outpay, 0), coalesce(MiPay, 0) FROM Registry "
                                            "WHERE No = ?",
                                            {key}, &before, error))
                return false;
            // The member's period is read from all their registrations, another desk's new one included.
            if (!lockMember(db, gono, error))
                return false;
            if (!registrations->post()) {
                *error = registrations->lastError();
                return false;
            }
            // This runs after post() so that the period query sees the row just saved. Only the
            // difference goes on the totals: a charge changed from 50000 to 70000 adds 20000.
            return followRegistrations(db, gono, today, error) &&
                   changeMember(db, gono, "OutPay = coalesce(OutPay, 0) + ?, MiPay = coalesce(MiPay, 0) + ?",
                                {charged - before[0].toDouble(), owing - before[1].toDouble()}, error);
        },
        error);
}

bool deleteRegistration(DataTable *registrations, DataTable *members, const QDate &today, QString *error)
{
    const qint64 key = rowToDelete(*registrations, error);
    if (key == 0)
        return false;
    const QString db = registrations->connectionName();
    return runDeskAction(
        registrations, members,
        [&](QString *error) {
            QVariantList row;
            // The row's member and amounts are read first, since they are needed after it is
            // deleted. The chain stops at the first failure, so `row` is used only after a
            // successful select.
            if (!selectLockedRow(
                    db, "SELECT Gono, coalesce(Outpay, 0), coalesce(MiPay, 0) FROM Registry WHERE No = ?",
                    {key}, &row, error) ||
                !hasMember(row[0], error) || !lockMember(db, row[0], error) ||
                !execSql(db, "DELETE FROM Holding WHERE RegistryNo = ?", {key}, error) ||
                !execSql(db, "DELETE FROM Registry WHERE No = ?", {key}, error))
                return false;
            QVariantList period;
            // Asked after the DELETE, so the removed registration no longer counts towards the
            // period.
            if (!selectRow(
                    db, "SELECT MIN(StartDate), MAX(EndDate) FROM Registry WHERE Gono = ? AND EndDate >= ?",
                    {row[0], DateText(today)}, &period, error))
                return false;
            // The values must follow the order of the question marks. The period and its status
            // apply to one class only; the other classes keep their dates by assigning the column
            // to itself. A coupon member with a Jancount of 0 or null gets 'False'.
            return changeMember(
                db, row[0],
                "OutPay = coalesce(OutPay, 0) - ?, MiPay = coalesce(MiPay, 0) - ?, "
                "StartDate = CASE WHEN Gubun = '기간회원' THEN ? ELSE StartDate END, "
                "EndDate = CASE WHEN Gubun = '기간회원' THEN ? ELSE EndDate END, "
                "Status = CASE Gubun WHEN '일반회원' THEN 'Anyall' WHEN '기간회원' THEN ? "
                "WHEN '쿠폰회원' THEN CASE WHEN Jancount > 0 THEN 'True' ELSE 'False' END ELSE Status END",
                {row[1], row[2], period[0], period[1], periodStatus(period[0], today)}, error);
        },
        error);
}

} // namespace sales
