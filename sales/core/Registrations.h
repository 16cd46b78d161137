#pragma once

#include <QDate>
#include <QString>

class QVariant;

namespace app {
class DataTable;
}

namespace sales {

// The last day of a registration of `months` months from `start`, both days
// counting: the same day `months` later (the month's last day when that month
// is shorter), minus one day. 0 months gives the day before the start.
QDate periodEndDate(const QDate &start, int months);

// Appends a registration for the member shown: today, cash, 00:00 to 24:00,
// nothing charged, paid or owing yet.
bool appendRegistration(app::DataTable *registrations, const app::DataTable &members, const QDate &today,
                        QString *error);

// Copy the current row of the program or trainer list into the registration
// being edited; a program also sets the charged and paid amounts to its price.
// False when the list has no row.
bool pickProgram(app::DataTable *registrations, const app::DataTable &programs);
bool pickTrainer(app::DataTable *registrations, const app::DataTable &trainers);

// The registration dialog's boxes that are not bound to the row.
struct RegistrationBoxes
{
    QString registrationDate; // "등 록 일"
    QString startDate;        // "유효기간"
    QString endDate;
    QString startTime; // "이용시간"
    QString endTime;
};

// The member's period and hours over the registrations still running on
// `today`, and the status from that period, as saving a registration sets
// them whatever the member's class. Inside the caller's transaction, with
// the member locked.
bool followRegistrations(const QString &connectionName, const QVariant &gono, const QDate &today,
                         QString *error);

// Saves the registration that `registrations` holds in append or edit state
// (its other fields filled from the dialog) and brings its member up to date:
// the period and hours over the registrations still running on `today`, the
// status from that period, and OutPay and MiPay changed by the difference
// between the amounts now and those stored before. One transaction; on any
// failure nothing is written and the row stays in its state with its values.
bool saveRegistration(app::DataTable *registrations, app::DataTable *members, const RegistrationBoxes &boxes,
                      const QDate &today, QString *error);

// Deletes the current registration, takes its amounts off the member and
// sets the member's status by class: "일반회원" Anyall, "기간회원" from the
// period still running (which it stores), "쿠폰회원" from the uses left,
// any other class unchanged. Its holds go with it. One transaction.
bool deleteRegistration(app::DataTable *registrations, app::DataTable *members, const QDate &today,
                        QString *error);

} // namespace sales
