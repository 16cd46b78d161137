/*
 * Reads every described table the database holds and writes them to one workbook or a folder of
 * CSV files. exportTables does the reading for both: it opens a snapshot, gets tables, fields and
 * row counts from presentTables, then hands each table to a writer callback that pulls its rows
 * through nextRow. ProgressCount turns the pulled rows into a percentage. The last step,
 * workbook.finish or moveIntoPlace, runs only when every table was written. Failures travel as
 * false with a text in *error, which must not be null.
 */
#include "app/core/DataExport.h"

#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace app;

namespace {

// A described table as the database holds it.
struct PresentTable
{
    const TableDef *table = nullptr;
    QStringList fields;
    // Runs parallel to fields: numeric[i] belongs to fields[i].
    QList<bool> numeric;
    qint64 rows = 0;
};

using WriteTable = std::function<bool(const PresentTable &, const ExportTable &, QString *error)>;

bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

QString readFailure(const QString &table, const QString &reason)
{
    return QStringLiteral("%1 표의 자료를 읽을 수 없습니다.\n%2").arg(table, reason);
}

bool isNumber(const FieldDef &field)
{
    return field.isNumeric() || field.type == FieldType::Logical;
}

// The described tables the database has, with the described fields it has
// and their row counts; a table it lacks is left out.
bool presentTables(const QSqlDatabase &db, QList<PresentTable> *tables, QString *error)
{
    for (const TableDef &table : Schema::tables()) {
        QSqlError sqlError;
        PresentTable present{&table, {}, {}, 0};
        if (!SqlDialect::presentFields(db, table, &present.fields, &sqlError))
            return fail(error, readFailure(table.name, sqlError.text()));
        // No fields and no error means the table is absent; it is skipped before the count below,
        // which would fail on it.
        if (present.fields.isEmpty())
            continue;
        // field() is dereferenced unchecked, so each name in fields must come from this table's
        // own definition.
        for (const QString &field : present.fields)
            present.numeric << isNumber(*table.field(field));
        QSqlQuery count(db);
        if (!count.exec("SELECT count(*) FROM " + Schema::sqlName(table.name)) || !count.next())
            return fail(error, readFailure(table.name, count.lastError().text()));
        present.rows = count.value(0).toLongLong();
        tables->append(present);
    }
    return true;
}

// Columns are named in the order of fields because nextRow reads them back by position. Fields
// Code and Name with key Code give SELECT Code, Name ... ORDER BY Code; without a key, or when the
// database lacks the key column, the rows come in whatever order the engine gives.
QString selectSql(const PresentTable &present)
{
    QStringList columns;
    for (const QString &field : present.fields)
        columns << Schema::sqlName(field);
    const QString key = present.table->keyField();
    const bool keyed = !key.isEmpty() && present.fields.contains(key, Qt::CaseInsensitive);
    return "SELECT " + columns.join(", ") + " FROM " + Schema::sqlName(present.table->name) +
           (keyed ? " ORDER BY " + Schema::sqlName(key) : QString());
}

// Tells the share of all rows written when it changes, not per row.
class ProgressCount
{
public:
    ProgressCount(const DataExport::Progress &progress, qint64 total) : m_progress(progress), m_total(total)
    {
    }

    void tableStarted(const QString &table)
    {
        m_table = table;
        tell(percent(), table);
    }
    void rowWritten()
    {
        ++m_done;
        // percent() overwrites m_shown, so the old value is kept first. With 300 rows, rows 1 and
        // 2 stay at 0 and tell nothing; row 3 gives 3 * 100 / 300 = 1 and is told.
        const int shown = m_shown;
        const int now = percent();
        if (now != shown)
            tell(now, m_table);
    }
    void finishing() { tell(100, {}); }
    qint64 done() const { return m_done; }

private:
    void tell(int percent, const QString &table) const
    {
        if (m_progress)
            m_progress(percent, table);
    }
    int percent()
    {
        // Division rounds down, so 299 of 300 rows is still 99. An empty database counts as 100,
        // which also avoids dividing by zero.
        m_shown = m_total > 0 ? int(m_done * 100 / m_total) : 100;
        return m_shown;
    }

    DataExport::Progress m_progress;
    qint64 m_total = 0;
    qint64 m_done = 0;
    int m_shown = -1;
    QString m_table;
};

// Every present table read forward, a row at a time, and handed to write;
// all in one read transaction, so the tables agree with each other.
bool exportTables(const QString &connection, const DataExport::Progress &progress,
                  DataExport::Summary *summary, QString *error, const WriteTable &write)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery transaction(db);
    if (!transaction.exec(SqlDialect::beginSnapshotSql(db)))
        return fail(error, QStringLiteral("자료를 읽을 수 없습니다.\n") + transaction.lastError().text());
    QList<PresentTable> tables;
    // A failure does not return here: written keeps the loop from running, and the ROLLBACK below
    // still ends the transaction.
    bool written = presentTables(db, &tables, error);
    qint64 total = 0;
    for (const PresentTable &present : tables)
        total += present.rows;
    ProgressCount count(progress, total);
    for (qsizetype i = 0; written && i < tables.size(); ++i) {
        const PresentTable &present = tables.at(i);
        QSqlQuery read(db);
        read.setForwardOnly(true);
        if (!read.exec(selectSql(present))) {
            written = fail(error, readFailure(present.table->name, read.lastError().text()));
            break;
        }
        count.tableStarted(present.table->name);
        ExportTable table;
        table.titles = present.fields;
        table.numeric = present.numeric;
        // Holds read, present and count by reference, so the writer must use it up before it
        // returns. False means the end of the rows or a failed read; only the failure fills
        // *reason.
        table.nextRow = [&](QVariantList *row, QString *reason) {
            if (!read.next()) {
                if (read.lastError().isValid())
                    *reason = readFailure(present.table->name, read.lastError().text());
                return false;
            }
            for (int column = 0; column < present.fields.size(); ++column)
                row->append(read.value(column));
            count.rowWritten();
            return true;
        };
        written = write(present, table, error);
    }
    // Nothing was changed, so this only ends the snapshot, after success and failure alike. The
    // read query is out of scope by now and holds no result open.
    transaction.exec(QStringLiteral("ROLLBACK"));
    if (!written)
        return false;
    // Told before workbook.finish or moveIntoPlace has run, so neither 100 percent nor a filled
    // summary means success yet; the return value does.
    count.finishing();
    summary->tables = int(tables.size());
    summary->rows = count.done();
    return true;
}

// The folder's permissions for the one that replaces it, or a new folder's.
QFileDevice::Permissions folderPermissions(const QFileInfo &target)
{
    if (target.isDir())
        return target.permissions();
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
}

// True means refused, the reverse of the other helpers, hence the negated fail(). An empty folder
// passes, and so does a new name whose parent exists; missing parents are not made.
bool refuseFolder(const QString &folder, QString *error)
{
    const QFileInfo target(folder);
    if (target.exists() && !target.isDir())
        return !fail(error, QStringLiteral("같은 이름의 파일이 있어 폴더로 쓸 수 없습니다: %1").arg(folder));
    // Hidden and System make a folder with just a dot file count as not empty. Otherwise rmdir
    // would fail on it only after all tables were written.
    if (target.isDir() &&
        !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return !fail(error,
                     QStringLiteral("폴더가 비어 있지 않습니다: %1\n비어 있는 폴더나 새 폴더를 고르세요.")
                         .arg(folder));
    if (!QFileInfo(target.absolutePath()).isDir())
        return !fail(error, QStringLiteral("폴더가 없습니다: %1").arg(target.absolutePath()));
    return false;
}

// The written folder takes the place of the empty or missing one in one rename.
bool moveIntoPlace(QTemporaryDir &staging, const QString &folder, QString *error)
{
    const QFileInfo target(folder);
    const bool existed = target.isDir();
    QFile::setPermissions(staging.path(), folderPermissions(target));
    // rmdir takes only an empty folder, so a file put there during the export stops the move
    // instead of being lost.
    if (existed && !QDir().rmdir(folder))
        return fail(error, QStringLiteral("폴더를 바꿀 수 없습니다: %1").arg(folder));
    if (!QDir().rename(staging.path(), folder)) {
        if (existed)
            QDir().mkdir(folder);
        return fail(error, QStringLiteral("폴더를 옮길 수 없습니다: %1 → %2").arg(staging.path(), folder));
    }
    // The rename left nothing at the staging path to delete. On every earlier return the
    // destructor removes the staging folder with whatever was written.
    staging.setAutoRemove(false);
    return true;
}

} // namespace

bool DataExport::toWorkbook(const QString &connection, const QString &fileName, const Progress &progress,
                            Summary *summary, QString *error, qint64 sheetRows)
{
    ExportWorkbook workbook(fileName);
    return exportTables(connection, progress, summary, error,
                        [&](const PresentTable &present, const ExportTable &table, QString *reason) {
                            return workbook.addSheets(present.table->name, table, sheetRows, reason);
                        }) &&
           workbook.finish(error);
}

bool DataExport::toCsvFolder(const QString &connection, const QString &folder, const Progress &progress,
                             Summary *summary, QString *error)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (refuseFolder(path, error))
        return false;
    const QFileInfo target(path);
    // For /data/out this makes /data/.out.XXXXXX with the X's replaced. Sharing the parent keeps
    // it on the same file system, so the final rename need not copy.
    QTemporaryDir staging(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    if (!staging.isValid())
        return fail(error,
                    QStringLiteral("폴더를 만들 수 없습니다: %1\n%2").arg(path, staging.errorString()));
    return exportTables(connection, progress, summary, error,
                        [&](const PresentTable &present, const ExportTable &table, QString *reason) {
                            return exportTable(table, CsvFilter,
                                               staging.filePath(present.table->name + ".csv"), reason);
                        }) &&
           moveIntoPlace(staging, path, error);
}
