#include "app/core/SqlConnection.h"

#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>

namespace app {

namespace {
// How long a write waits for another desk's write to finish before it fails.
// An action holds the lock for milliseconds, the status refresh of a club of
// 100,000 members for about a second.
constexpr int BusyTimeoutMs = 5000;
constexpr int ConnectTimeoutSeconds = 5;
const QString UnreachableText = QStringLiteral("데이터베이스 서버에 연결할 수 없습니다.");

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

QSqlDatabase connection(const QString &connectionName, const QString &driver)
{
    if (QSqlDatabase::contains(connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.driverName() == driver)
            return db;
        QSqlDatabase::removeDatabase(connectionName);
    }
    return QSqlDatabase::addDatabase(driver, connectionName);
}

bool refuseNewer(QSqlDatabase &db, const QString &place, QString *error)
{
    const int version = SqlDialect::schemaVersion(db);
    if (version <= Schema::Version)
        return true;
    *error = "이 데이터는 더 새로운 버전의 프로그램으로 만들어졌습니다.\r프로그램을 업데이트한 뒤 "
             "사용하세요.\r\r" +
             place + "\r" + QString("데이터 버전 %1, 프로그램 버전 %2").arg(version).arg(Schema::Version);
    db.close();
    return false;
}

bool openSqlite(const QString &connectionName, const DatabaseAlias &alias, QString *error)
{
    const QString file = SqlConnection::databaseFile(alias.path);
    const bool existed = QFileInfo::exists(file);
    QSqlDatabase db = connection(connectionName, "QSQLITE");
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
    if (!refuseNewer(db, file, error))
        return false;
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

bool openPostgres(const QString &connectionName, const DatabaseAlias &alias, QString *error)
{
    QSqlDatabase db = connection(connectionName, "QPSQL");
    db.setHostName(alias.host);
    if (alias.port > 0)
        db.setPort(alias.port);
    db.setDatabaseName(alias.database);
    db.setUserName(alias.user);
    QString options = QString("connect_timeout=%1;application_name=Kinetrum").arg(ConnectTimeoutSeconds);
    if (!alias.service.isEmpty())
        options += ";service=" + alias.service;
    db.setConnectOptions(options);
    auto fail = [&](const QString &what, const QString &detail) {
        *error = what + "\r\r" + alias.place() + "\r" + detail;
        db.close();
        return false;
    };
    if (alias.database.isEmpty() && alias.service.isEmpty())
        return fail("데이터베이스 서버 설정에 DATABASE 가 없습니다.", "Aliases.ini");
    if (!db.open())
        return fail(UnreachableText, db.lastError().text());
    QSqlQuery q(db);
    // Korean text orders by code point, as in the SQLite file, only under the C collation.
    if (!q.exec("SELECT datcollate, pg_encoding_to_char(encoding) FROM pg_database "
                "WHERE datname = current_database()") ||
        !q.next())
        return fail("데이터베이스를 읽을 수 없습니다.", q.lastError().text());
    const QString collation = q.value(0).toString();
    if (q.value(1).toString() != "UTF8" ||
        (collation != "C" && collation != "C.UTF-8" && collation != "POSIX"))
        return fail("데이터베이스는 UTF8 인코딩과 C 정렬로 만들어야 합니다.",
                    QString("ENCODING %1, LC_COLLATE %2").arg(q.value(1).toString(), collation));
    if (!refuseNewer(db, alias.place(), error))
        return false;
    // A row another desk holds is waited for as long as SQLite's busy timeout, then reported.
    // The server's notices ("already exists, skipping") are not the operator's business.
    for (const QString &setting :
         {QString("SET lock_timeout = %1").arg(BusyTimeoutMs), QString("SET client_min_messages = warning")})
        if (!q.exec(setting))
            return fail("데이터베이스를 열 수 없습니다.", q.lastError().text());
    return true;
}
} // namespace

QString SqlConnection::databaseFile(const QString &dataDir)
{
    return dataDir + "/Kinetrum.db";
}

bool SqlConnection::open(const QString &connectionName, const DatabaseAlias &alias, QString *error)
{
    return alias.backend == Backend::Postgres ? openPostgres(connectionName, alias, error)
                                              : openSqlite(connectionName, alias, error);
}

bool SqlConnection::isUnreachable(const QString &error)
{
    return error.startsWith(UnreachableText + "\r");
}

bool SqlConnection::isLost(const QString &connectionName, const QString &error)
{
    const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isValid() || db.driverName() != "QPSQL")
        return false;
    if (!db.isOpen())
        return true;
    static const QStringList signs{
        "server closed the connection",        "no connection to the server",   "terminating connection",
        "could not receive data from server",  "could not send data to server", "connection to server",
        "the database system is shutting down"};
    const auto saysLost = [&](const QString &text) {
        return std::any_of(signs.begin(), signs.end(),
                           [&](const QString &sign) { return text.contains(sign, Qt::CaseInsensitive); });
    };
    if (saysLost(error))
        return true;
    // After the first failure the driver reports the dead connection without words: ask it.
    QSqlQuery probe(db);
    return !probe.exec("SELECT 1") &&
           (probe.lastError().text().trimmed().isEmpty() || saysLost(probe.lastError().text()));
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

} // namespace app
