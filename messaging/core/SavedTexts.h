#pragma once

#include <QString>
#include <QStringList>

namespace app {
class FreeQuery;
}

namespace messaging {

// The themes of the saved texts; entry 0 "전체" lists all of them.
QStringList savedTextThemes();

// Fills the query with the theme's saved texts (num, atext).
bool LoadSavedTexts(app::FreeQuery &query, int theme, QString *error);
bool saveSmsText(const QString &connection, int theme, const QString &text, QString *error);
bool deleteSavedText(const QString &connection, qint64 num, QString *error);

} // namespace messaging
