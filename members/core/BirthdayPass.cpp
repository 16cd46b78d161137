/*
 * Loads the members into memory, then writes each one's age and, where it can be worked out, this
 * year's birthday. The reading is finished before the transaction begins, so no open query on
 * Gomast stands beside the updates to it.
 */
#include "members/core/BirthdayPass.h"

#include "app/core/DateTexts.h"
#include "app/core/TSolarLunar.h"
#include "app/core/ThisYearBirthday.h"
#include "app/core/Transaction.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVector>

using namespace app;

namespace members {

namespace {
struct Member
{
    qint64 key;
    QString birthDay;
    QString kind;
};
} // namespace

bool recalculateBirthdays(const QString &connectionName, const QDate &today,
                          const std::function<void(int, int)> &progress, QString *error)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    QSqlQuery read(db);
    read.setForwardOnly(true);
    // The order matters: the converter carries its flag from member to member, so a fixed order
    // keeps the results repeatable.
    if (!read.exec("SELECT No, BirthDay, bEm FROM Gomast ORDER BY No")) {
        *error = read.lastError().text();
        return false;
    }
    QVector<Member> members;
    while (read.next())
        members.append({read.value(0).toLongLong(), read.value(1).toString(), read.value(2).toString()});
    read.finish();
    // With no members there is neither a transaction nor a progress call.
    if (members.isEmpty())
        return true;

    return inTransaction(connectionName, error, [&] {
        // Two statements, so that a member without a result from ThisYearBirthday still gets a new
        // age and keeps the stored yBirthDay.
        QSqlQuery withBirthday(db), ageOnly(db);
        withBirthday.prepare("UPDATE Gomast SET yBirthDay = ?, Nai = ? WHERE No = ?");
        ageOnly.prepare("UPDATE Gomast SET Nai = ? WHERE No = ?");
        TSolarLunar converter(false);
        const int total = int(members.size());
        for (int i = 0; i < total; ++i) {
            const Member &m = members[i];
            if (IsDateText(m.birthDay)) {
                // Counts the birth year as one: born in 1990, the age in 2024 is 2024 - 1990 + 1 =
                // 35, whatever the month.
                const double age = today.year() - dateFromText(m.birthDay).year() + 1;
                const std::optional<QString> thisYear = ThisYearBirthday(m.birthDay, m.kind, converter);
                QSqlQuery &update = thisYear ? withBirthday : ageOnly;
                if (thisYear)
                    update.addBindValue(*thisYear);
                // Values bind by position, so the birthday, if there is one, must be added before
                // the age and the key.
                update.addBindValue(age);
                update.addBindValue(m.key);
                if (!update.exec()) {
                    *error = update.lastError().text();
                    return false;
                }
            }
            // Reports every 500 members and at the end: 1200 members give 500, 1000 and 1200.
            // Skipped members count too, and the callback may be empty.
            if (progress && ((i + 1) % 500 == 0 || i + 1 == total))
                progress(i + 1, total);
        }
        return true;
    });
}

} // namespace members
