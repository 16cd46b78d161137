#pragma once

#include <QString>

#include <optional>

namespace app {

class TSolarLunar;

// This year's solar birthday for a birth date "YYYY-MM-DD" of the kind "양" (solar) or "음"
// (lunar); nothing for any other kind. A lunar birthday is read with the converter's leap flag
// as the caller left it, and the flag then holds the leap status of the result.
std::optional<QString> ThisYearBirthday(const QString &birthDay, const QString &kind, TSolarLunar &converter);

} // namespace app
