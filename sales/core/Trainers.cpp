/*
 * Adds and saves trainers under generated codes and works out a trainer's birthday for this year.
 * appendTrainer and saveTrainer must keep to the same highest-code numbering.
 */
#include "sales/core/Trainers.h"

#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"
#include "app/core/ThisYearBirthday.h"
#include "sales/core/CodeNumbering.h"

using namespace app;

namespace sales {

bool appendTrainer(DataTable *trainers, QString *error)
{
    const QString code = nextCodeAfterHighest(trainers, "IDamdangNo", "DamdangNo", error);
    if (code.isEmpty())
        return false;
    if (trainers->append() && trainers->setValue("DamdangNo", code))
        return true;
    *error = trainers->lastError();
    trainers->cancel();
    return false;
}

bool saveTrainer(DataTable *trainers, QString *error)
{
    return postNumbered(trainers, "DamdangNo", Numbering::AfterHighest, error);
}

std::optional<QString> trainerYearBirthday(const QString &birthDay, const QString &kind,
                                           TSolarLunar &converter)
{
    // Text that is no date stops here and never reaches the converter; the calendar choice is left
    // to ThisYearBirthday.
    if (!IsDateText(birthDay))
        return std::nullopt;
    return ThisYearBirthday(birthDay.trimmed(), kind, converter);
}

} // namespace sales
