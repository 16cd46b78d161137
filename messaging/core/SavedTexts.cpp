/*
 * Reads, adds and deletes stored message texts in the emoticon table. A theme travels as its
 * position in the theme list and is stored in Gubun as that number, so reordering the list would
 * relabel existing rows.
 */
#include "messaging/core/SavedTexts.h"

#include "app/core/FreeQuery.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace messaging {

QStringList savedTextThemes()
{
    return {"전체", "사랑&우정", "엽기&유머", "축하&안부", "위로&격려", "날씨&계절", "안내&홍보", "기타"};
}

bool LoadSavedTexts(FreeQuery &query, int theme, QString *error)
{
    // Theme 0 has no filter, so a text saved under 0 shows up only here; theme 2 reads just the
    // rows with gubun 2.
    if (theme == 0) {
        query.setSql("SELECT num, atext  FROM emoticon ");
    } else {
        query.setSql("SELECT num, atext  FROM emoticon WHERE gubun = :P0");
        query.bindValue("P0", theme);
    }
    if (query.open())
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

bool saveSmsText(const QString &connection, int theme, const QString &text, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    return runStatement(q, "INSERT INTO Emoticon (Gubun, aText) VALUES (:P0, :P1)", {theme, text}, error);
}

bool deleteSavedText(const QString &connection, qint64 num, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    return runStatement(q, "DELETE FROM emoticon  WHERE num = :P0", {num}, error);
}

} // namespace messaging
