#include "app/core/SqliteCopy.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <QVariant>

#include <sqlite3.h>

using namespace app;

namespace {
// A checkpoint or recovery of another connection may hold the file for a moment.
constexpr int BusyRetries = 250;
constexpr int BusyWaitMs = 20;

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}
} // namespace

bool app::copySqliteDatabase(const QSqlDatabase &db, const QString &targetFile, QString *error)
{
    sqlite3 *source = handleOf(db);
    if (!source) {
        *error = "데이터베이스가 열려 있지 않습니다.";
        return false;
    }
    sqlite3 *target = nullptr;
    int code = sqlite3_open_v2(QFile::encodeName(targetFile).constData(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The copy is compressed at once and then removed; the archive is what must be durable.
    if (code == SQLITE_OK)
        code = sqlite3_exec(target, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr,
                            nullptr);
    if (code == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
        if (!backup) {
            code = sqlite3_errcode(target);
        } else {
            // All pages in one step: one read transaction, so no write slips in between pages.
            for (int attempt = 0; attempt < BusyRetries; ++attempt) {
                code = sqlite3_backup_step(backup, -1);
                if (code != SQLITE_BUSY && code != SQLITE_LOCKED)
                    break;
                QThread::msleep(BusyWaitMs);
            }
            const int finished = sqlite3_backup_finish(backup);
            code = code == SQLITE_DONE ? finished : code;
        }
    }
    if (code != SQLITE_OK)
        *error =
            QString("데이터베이스를 복사할 수 없습니다.\r%1").arg(QString::fromUtf8(sqlite3_errstr(code)));
    if (sqlite3_close(target) != SQLITE_OK && code == SQLITE_OK) {
        *error = "데이터베이스 복사본을 닫을 수 없습니다.";
        return false;
    }
    return code == SQLITE_OK;
}
