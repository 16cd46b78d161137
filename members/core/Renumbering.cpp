/*
 * Moves a member to another number in the database and in the photo folder together. Everything
 * that can be refused is checked first, then the rows are updated, then the file is renamed, and
 * the commit comes last. Each return before the commit leaves the row changes uncommitted.
 */
#include "members/core/Renumbering.h"

#include "app/core/AppFolders.h"
#include "app/core/SqlStatement.h"
#include "app/core/Transaction.h"
#include "members/core/PhotoNames.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace members {

namespace {
// The tables that repeat Gono and are updated by its old value. Gomast is not among them, as its
// row is found by No and may need a new imgpath too.
const QStringList NumberedTables{"Inout",    "Inout3", "Visit", "Registry",
                                 "RacaUsed", "Raca",   "Raca1", "Holding"};
} // namespace

bool renumberMember(const QString &connectionName, qint64 memberKey, const QString &newGono,
                    const QString &photoFolder, QString *error)
{
    if (newGono.trimmed().isEmpty()) {
        *error = "새 고객번호를 입력하세요.";
        return false;
    }
    Transaction transaction(connectionName);
    if (!transaction.isActive()) {
        *error = transaction.error();
        return false;
    }
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // The member's own row is not left out, so the number they already have is refused as well.
    if (!runStatement(q, "SELECT 1 FROM Gomast WHERE Gono = ?", {newGono}, error))
        return false;
    if (q.next()) {
        *error = "이미 있는 번호입니다.\r\r다른 번호를 입력하세요";
        return false;
    }
    if (!runStatement(q, "SELECT Gono, imgpath FROM Gomast WHERE No = ?", {memberKey}, error))
        return false;
    if (!q.next()) {
        *error = "번호를 바꿀 회원이 없습니다.";
        return false;
    }
    const QVariant oldGono = q.value(0);
    const QString oldPhoto = photoPath(photoFolder, q.value(1).toString());
    // A stored name whose file is gone counts as no photo: nothing is renamed and imgpath stays as
    // it is.
    const bool hasPhoto = !oldPhoto.isEmpty() && QFile::exists(oldPhoto);
    const QString newName = AppFolders::photoFileName(newGono);
    const QString newPhoto = photoPath(photoFolder, newName);
    // QFile::rename does not overwrite an existing file. Looking here gives the precise reason
    // before any row is written.
    if (hasPhoto && QFile::exists(newPhoto)) {
        *error = QString("사진 폴더에 이미 %1 파일이 있어 번호를 바꿀 수 없습니다.").arg(newName);
        return false;
    }
    // In SQL nothing equals null, so without an old number the updates would match no row.
    if (!oldGono.isNull()) {
        for (const QString &table : NumberedTables)
            if (!runStatement(q, QString("UPDATE %1 SET Gono = ? WHERE Gono = ?").arg(table),
                              {newGono, oldGono}, error))
                return false;
    }
    const QString gomast = hasPhoto ? "UPDATE Gomast SET Gono = ?, imgpath = ? WHERE No = ?"
                                    : "UPDATE Gomast SET Gono = ? WHERE No = ?";
    if (!runStatement(q, gomast,
                      hasPhoto ? QVariantList{newGono, newName, memberKey} : QVariantList{newGono, memberKey},
                      error))
        return false;
    // The file system takes no part in the transaction. With the rename after the last update, a
    // failed rename has only uncommitted rows behind it.
    if (hasPhoto && !QFile::rename(oldPhoto, newPhoto)) {
        *error = QString("사진 파일을 %1(으)로 옮기지 못했습니다.").arg(newName);
        return false;
    }
    if (!transaction.commit()) {
        *error = transaction.error();
        // The file already has its new name while the rows keep the old one, so it is moved back.
        if (hasPhoto)
            QFile::rename(newPhoto, oldPhoto);
        return false;
    }
    return true;
}

} // namespace members
