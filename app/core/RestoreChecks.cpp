/*
 * Decides whether a backup's database may be restored, and screens the names and sizes of archive
 * entries. A SQLite file and a server dump face the same questions in the same order: is it
 * readable, is its version no newer than Schema::Version, does it hold foreign objects, is a table
 * missing. The SQLite file is opened on a connection of its own, while the dump is only listed and
 * partly printed by pg_restore. The verdict is a RestoreRefusal, with the text for the user in
 * *error.
 */
#include "app/core/RestoreChecks.h"

#include "app/core/PgTools.h"
#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"
#include "app/core/ZipArchive.h"

#include <QFileInfo>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

using namespace app;

namespace {
const QString CheckConnection = QStringLiteral("kinetrum-restore-check");
// The tables this program makes; a server's database also keeps its schema version in a table.
bool isDescribedTable(const QString &name)
{
    const QList<TableDef> &tables = Schema::tables();
    return std::any_of(tables.begin(), tables.end(),
                       [&](const TableDef &t) { return t.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Every table a database of that version has: a restore of a few tables would empty the rest of the club.
QString missingTable(const QStringList &present, int version)
{
    // A table introduced later than the backup's version is not demanded: one with since 5 may be
    // absent from a version 3 backup. The first missing table is enough for the refusal.
    for (const TableDef &table : Schema::tables())
        if (table.since <= version && !present.contains(table.name, Qt::CaseInsensitive))
            return table.name;
    return {};
}

QString foreignObject(const QString &kind, const QString &name)
{
    return QString("이 프로그램이 만들지 않는 %1 %2 이(가) 들어 있습니다.").arg(kind, name);
}
// A club's database deflates to a third or a tenth; zeros, a bomb's usual
// filling, to about a thousandth. Small files may compress as they like.
constexpr qint64 BombRatio = 500;
constexpr qint64 BombMinimumSize = 10 * 1024 * 1024;

QString notOurs(const QString &file, const QString &detail)
{
    return QString("백업 파일의 %1 은(는) 이 프로그램의 데이터베이스가 아니거나 손상되었습니다.\r\r%2")
        .arg(QFileInfo(file).fileName(), detail);
}

QString newer(int version)
{
    return QString(
               "백업 파일의 자료는 더 새로운 버전의 프로그램으로 만들어졌습니다.\r프로그램을 업데이트한 뒤 "
               "복구하세요.\r\r데이터 버전 %1, 프로그램 버전 %2")
        .arg(version)
        .arg(Schema::Version);
}

// The version is compared before the tables are looked at, so a newer database with tables unknown
// here is reported as newer and not as foreign.
RestoreRefusal checkOpenDatabase(const QSqlDatabase &db, const QString &file, QString *error)
{
    QSqlQuery q(db);
    // A file that is not a database fails on its first read.
    if (!q.exec("PRAGMA integrity_check")) {
        *error = notOurs(file, q.lastError().text());
        return RestoreRefusal::NotOurDatabase;
    }
    QStringList problems;
    while (q.next())
        problems << q.value(0).toString();
    // SQLite answers a sound file with the single row "ok" and otherwise with one row per problem,
    // of which the first five are shown. No row at all is refused too.
    if (problems != QStringList{"ok"}) {
        *error = notOurs(file, "무결성 검사: " + problems.mid(0, 5).join("\r"));
        return RestoreRefusal::NotOurDatabase;
    }
    const int version = SqlDialect::schemaVersion(db);
    if (version > Schema::Version) {
        *error = newer(version);
        return RestoreRefusal::NewerDatabase;
    }
    // Only what this program makes: a trigger or view could run its own SQL at the next check-in.
    if (!q.exec("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND "
                "(type IN ('trigger', 'view') OR type = 'table') ORDER BY type, name")) {
        *error = notOurs(file, q.lastError().text());
        return RestoreRefusal::NotOurDatabase;
    }
    QStringList present;
    // The query leaves out SQLite's own sqlite_ tables; the escaped underscore keeps a name such
    // as "sqliteX" from slipping out with them, since a bare one matches any character.
    while (q.next()) {
        const QString type = q.value(0).toString();
        const QString name = q.value(1).toString();
        if (type != "table" || !isDescribedTable(name)) {
            *error = notOurs(file, foreignObject(type == "view"      ? "뷰"
                                                 : type == "trigger" ? "트리거"
                                                                     : "테이블",
                                                 name));
            return RestoreRefusal::NotOurDatabase;
        }
        present << name;
    }
    if (const QString missing = missingTable(present, version); !missing.isEmpty()) {
        *error = notOurs(file, QString("%1 테이블이 없습니다.").arg(missing));
        return RestoreRefusal::NotOurDatabase;
    }
    return RestoreRefusal::None;
}
} // namespace

// Accepts a plain file name only. Either kind of slash, a drive prefix as in "C:x.db", "." and
// ".." could lead out of the target folder, and a NUL could cut the name short in a C call.
bool RestoreChecks::isSafeName(const QString &name)
{
    static const QRegularExpression driveLetter("^[A-Za-z]:");
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(driveLetter) && !name.contains(QChar(0));
}

// Index and memo files pass by their suffix alone, in any letter case; a .db must also be one that
// Schema::find knows by the whole file name.
bool RestoreChecks::isLegacyTableFile(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == "px" || suffix == "mb" || (suffix == "db" && Schema::find(name));
}

// Both limits must be passed: 20 MB packed into 20 KB is a ratio of 1024 and is refused, 20 MB
// packed into 2 MB is not, and neither is 5 MB packed into 1 KB. A compressed size of 0 counts as
// 1.
bool RestoreChecks::isBomb(const ZipEntry &entry)
{
    return entry.size > BombMinimumSize && entry.size > BombRatio * std::max<qint64>(entry.compressedSize, 1);
}

RestoreRefusal RestoreChecks::checkSqliteDatabase(const QString &file, QString *error)
{
    // Starts as a refusal, so a file that cannot be opened needs no verdict of its own. The inner
    // block destroys db before removeDatabase, because Qt requires that no QSqlDatabase object
    // still uses a connection being removed.
    RestoreRefusal refusal = RestoreRefusal::NotOurDatabase;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", CheckConnection);
        db.setDatabaseName(file);
        if (db.open())
            refusal = checkOpenDatabase(db, file, error);
        else
            *error = notOurs(file, db.lastError().text());
        db.close();
    }
    QSqlDatabase::removeDatabase(CheckConnection);
    return refusal;
}

RestoreRefusal RestoreChecks::checkServerDump(const QString &file, const DatabaseAlias &alias, QString *error)
{
    QByteArray list;
    QString toolError;
    if (!PgTools::run("pg_restore", {"--list", file}, alias, &list, &toolError)) {
        *error = notOurs(file, toolError);
        return RestoreRefusal::NotOurDatabase;
    }
    // Given --file=- and no database name, pg_restore prints the version table's rows as text
    // instead of connecting to a server.
    QByteArray versionRows;
    if (!PgTools::run("pg_restore", {"--data-only", "--table=kinetrum_version", "--file=-", file}, alias,
                      &versionRows, &toolError)) {
        *error = notOurs(file, toolError);
        return RestoreRefusal::NotOurDatabase;
    }
    const int version = dumpSchemaVersion(versionRows);
    if (version > Schema::Version) {
        *error = newer(version);
        return RestoreRefusal::NewerDatabase;
    }
    // The table of contents: "id; oid oid TYPE schema name owner".
    static const QRegularExpression entry("^\\d+; \\d+ \\d+ (TABLE DATA|TABLE|TRIGGER|VIEW|MATERIALIZED VIEW|"
                                          "FUNCTION|PROCEDURE|RULE|EVENT TRIGGER) (\\S+) (\\S+) ",
                                          QRegularExpression::MultilineOption);
    QStringList present;
    // A line such as "215; 1259 16390 TABLE public gomast owner" gives the type TABLE and the name
    // gomast. The list's own remarks begin with a semicolon and do not match.
    for (auto match = entry.globalMatch(QString::fromUtf8(list)); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const QString type = m.captured(1);
        const QString name = m.captured(3);
        // A table's rows have an entry beside the one for its definition, and only the definition
        // counts as present. The pattern tries TABLE DATA before TABLE; the other way round, DATA
        // would be taken for the schema.
        if (type == "TABLE DATA")
            continue;
        if (type != "TABLE" || (!isDescribedTable(name) && name != "kinetrum_version")) {
            *error = notOurs(file, foreignObject(type, name));
            return RestoreRefusal::NotOurDatabase;
        }
        present << name;
    }
    if (const QString missing = missingTable(present, version); !missing.isEmpty()) {
        *error = notOurs(file, QString("%1 테이블이 없습니다.").arg(missing));
        return RestoreRefusal::NotOurDatabase;
    }
    return RestoreRefusal::None;
}

// Reads the rows between the COPY line naming kinetrum_version and the closing "\." and returns
// the greatest number: rows 3 and 7 give 7. Without such rows the result is 0.
int RestoreChecks::dumpSchemaVersion(const QByteArray &copyText)
{
    int version = 0;
    bool inRows = false;
    for (const QByteArray &line : copyText.split('\n')) {
        if (!inRows) {
            inRows = line.startsWith("COPY ") && line.contains("kinetrum_version");
            continue;
        }
        if (line == "\\.")
            break;
        // A line that is not a whole number converts to 0 and so cannot raise the version.
        version = std::max(version, line.trimmed().toInt());
    }
    return version;
}
