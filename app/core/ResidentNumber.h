#pragma once

#include <QString>

namespace app {

struct JunoCheck
{
    bool valid = false;
    QString sex;       // "남" or "여"
    QString birthDate; // YYYY-MM-DD as written in the number, not checked as a calendar date
    int age = 0;       // counting-year age: 1 in the year of birth
};
JunoCheck CheckJuno(const QString &juno);

} // namespace app
