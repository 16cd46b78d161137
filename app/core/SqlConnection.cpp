#include "app/core/SqlConnection.h"

#include "app/core/Schema.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

namespace app {

namespace {
// How long a write waits for another desk's write to finish before it fails.
// An action holds the lock for milliseconds, the status refresh of a club of
// 100,000 members for about a second.
constexpr int BusyTimeoutMs = 5000;

// SQLite reads a double-quoted name that matches no column as a text constant,
// so a column missing from a damaged table would read as its own name in every
// row. Off, it is the error it is. Qt's driver on Debian uses this same library.
bool refuseQuotedStrings(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData());
    return connection && sqlite3_db_config(connection, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) == SQLITE_OK;
}
} // namespace

QString SqlConnection::databaseFile(const QString &dataDir)
{
    return dataDir + "/Kinetrum.db";
}

bool SqlConnection::open(const QString &connectionName, const QString &dataDir, QString *error)
{
    const QString file = databaseFile(dataDir);
    const bool existed = QFileInfo::exists(file);
    QSqlDatabase db = QSqlDatabase::contains(connectionName)
                          ? QSqlDatabase::database(connectionName, false)
                          : QSqlDatabase::addDatabase("QSQLITE", connectionName);
    db.setDatabaseName(file);
    auto fail = [&](const QString &what, const QString &detail) {
        *error = what + "\r\r" + file + "\r" + detail;
        db.close();
        return false;
    };
    if (!db.open())
        return fail("데이터 파일을 열 수 없습니다.", db.lastError().text());
    if (!refuseQuotedStrings(db))
        return fail("데이터 파일을 열 수 없습니다.", "SQLITE_DBCONFIG_DQS_DML");
    QSqlQuery q(db);
    // A file that is not a database fails on its first read.
    if (!q.exec("PRAGMA schema_version"))
        return fail(existed ? "데이터 파일이 손상되었거나 데이터베이스 파일이 아닙니다."
                            : "데이터 파일을 만들 수 없습니다.",
                    q.lastError().text());
    const int version = schemaVersion(db);
    if (version > Schema::Version)
        return fail(
            "이 데이터는 더 새로운 버전의 프로그램으로 만들어졌습니다.\r프로그램을 업데이트한 뒤 사용하세요.",
            QString("데이터 버전 %1, 프로그램 버전 %2").arg(version).arg(Schema::Version));
    for (const QString &pragma :
         {QString("PRAGMA journal_mode=WAL"), QString("PRAGMA synchronous=FULL"),
          QString("PRAGMA busy_timeout=%1").arg(BusyTimeoutMs), QString("PRAGMA foreign_keys=OFF")}) {
        if (!q.exec(pragma))
            return fail("데이터 파일을 열 수 없습니다.", q.lastError().text());
    }
    // journal_mode answers the mode it got: a folder where WAL cannot work is reported now.
    if (!q.exec("PRAGMA journal_mode") || !q.next() ||
        q.value(0).toString().compare("wal", Qt::CaseInsensitive) != 0)
        return fail("데이터 폴더에 쓸 수 없습니다.", q.lastError().text());
    return true;
}

void SqlConnection::close(const QString &connectionName)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

int SqlConnection::schemaVersion(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec("PRAGMA user_version") && q.next() ? q.value(0).toInt() : 0;
}

bool SqlConnection::setSchemaVersion(const QSqlDatabase &db, int version)
{
    QSqlQuery q(db);
    return q.exec(QString("PRAGMA user_version = %1").arg(version));
}

} // namespace app
