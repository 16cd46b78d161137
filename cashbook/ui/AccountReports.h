#pragma once

#include <QString>

namespace app {
struct BandReport;
}

namespace cashbook {

// The three printed reports of the cash book over a period (YYYY-MM-DD,
// inclusive), read from the database of that connection when they print.
app::BandReport TFrmAccountReport1(const QString &connection, const QString &from, const QString &to);
app::BandReport TFrmAccountReport2(const QString &connection, const QString &from, const QString &to);
app::BandReport TFrmAccountReport3(const QString &connection, const QString &from, const QString &to);

} // namespace cashbook
