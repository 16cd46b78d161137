/*
 * Moves a club's SQLite data into the configured database and checks the result by figures.
 * copyFolder prepares the target's tables, refuses a target that already holds data, and copies
 * table by table inside one transaction while the source is read in another. compare is a separate
 * call that opens both databases again and collects row counts and column sums, which figureLines
 * and differences turn into text. Helpers return false with the reason in *error, and callers pass
 * that straight on, so the first failure ends the run.
 */
#include "app/core/DataCopy.h"

#include "app/core/DatabaseAlias.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/TableLoad.h"
#include "app/core/TableSetup.h"
#include "app/core/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace app {

namespace {
const QString SourceConnection = QStringLiteral("kinetrum-move-source");
const QString TargetConnection = QStringLiteral("kinetrum-move-target");
const QString RowsMeasure = QStringLiteral("rows");
constexpr qint64 ProgressEvery = 100000;

// A named connection, closed when the scope ends.
class Connection
{
public:
    explicit Connection(const QString &name) : m_name(name) {}
    ~Connection()
    {
        // Only a connection this object opened is closed; after a failed open there is nothing to
        // do.
        if (m_open)
            SqlConnection::close(m_name);
    }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool open(const DatabaseAlias &alias, QString *error)
    {
        m_open = SqlConnection::open(m_name, alias, error);
        return m_open;
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
};

bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

QString sourceFile(const QString &sourceDir)
{
    return SqlConnection::databaseFile(QDir(sourceDir).absolutePath());
}

bool openSource(Connection &source, const QString &sourceDir, QString *error)
{
    // Opening a missing file would create it.
    if (!QFileInfo(sourceFile(sourceDir)).isFile())
        return fail(error, "The data folder holds no Kinetrum.db: " + sourceFile(sourceDir));
    return source.open(DatabaseAlias::sqliteFolder(QDir(sourceDir).absolutePath()), error);
}

bool isSameSqliteFile(const QString &sourceDir, const DatabaseAlias &target)
{
    // canonicalFilePath() resolves links and relative parts, so one file reached by two paths is
    // still recognised. It is empty for a missing file, and without the isEmpty test two missing
    // files would count as the same.
    const QString source = QFileInfo(sourceFile(sourceDir)).canonicalFilePath();
    return target.backend == Backend::Sqlite && !source.isEmpty() &&
           QFileInfo(SqlConnection::databaseFile(target.path)).canonicalFilePath() == source;
}

bool sourceFields(const QSqlDatabase &source, const TableDef &table, QStringList *fields, QString *error)
{
    // A table the source lacks is no error: the list then stays empty, and the callers skip the
    // table.
    QSqlError sqlError;
    return SqlDialect::presentFields(source, table, fields, &sqlError) ||
           fail(error, table.name + ": " + sqlError.text());
}

QStringList sqlNames(const QStringList &names)
{
    QStringList quoted;
    for (const QString &name : names)
        quoted << Schema::sqlName(name);
    return quoted;
}

bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    return q.exec(sql) || fail(error, sql + ": " + q.lastError().text());
}

// Two clubs are never mixed: the target may hold only the row a new database starts with.
bool refuseFilledTarget(const QSqlDatabase &target, const QString &place, QString *error)
{
    QStringList filled;
    if (!TableLoad::filledTables(target, &filled, error))
        return false;
    if (filled.isEmpty())
        return true;
    return fail(error, QString("The target database already holds data: %1\n%2\n"
                               "Data is moved only into a new, empty database; nothing was copied.")
                           .arg(place, filled.join(", ")));
}

bool isNumber(const FieldDef &field)
{
    // Logical fields are treated as numbers both when texts are refused and when columns are
    // summed.
    return field.isNumeric() || field.type == FieldType::Logical;
}

bool copyRows(const QSqlDatabase &source, const QSqlDatabase &target, const TableDef &table,
              const QStringList &fields, const DataCopy::Progress &progress, QString *error)
{
    // first() needs a field to be there; copyTables passes over tables without one. Rows are
    // sorted only when the key leads the list.
    const bool withKey = fields.first().compare(table.keyField(), Qt::CaseInsensitive) == 0;
    QSqlQuery read(source);
    // Forward only, so the driver need not keep rows already read; a large table would otherwise
    // fill memory.
    read.setForwardOnly(true);
    if (!run(read,
             "SELECT " + sqlNames(fields).join(", ") + " FROM " + Schema::sqlName(table.name) +
                 (withKey ? " ORDER BY " + Schema::sqlName(fields.first()) : QString()),
             error))
        return false;
    TableLoad::BatchInsert insert(target, table, fields);
    // Looked up once per column here, not again for every row.
    QList<bool> numeric;
    for (const QString &name : fields)
        numeric << isNumber(*table.field(name));
    qint64 rows = 0;
    QVariantList row;
    while (read.next()) {
        row.clear();
        for (int i = 0; i < fields.size(); ++i) {
            // SQLite keeps a text that is no number as it was typed; a server refuses it.
            const QVariant value = read.value(i);
            // NULL passes, but a text such as "12a" in a number field ends the copy. Without a key
            // the message counts rows: after two good rows, rows is 2 and the text says "row 3".
            if (numeric[i] && !value.isNull() && value.typeId() == QMetaType::QString)
                return fail(error, QString("%1, %2: %3 holds the text \"%4\" where a number belongs.")
                                       .arg(table.name,
                                            withKey ? fields.first() + ' ' + read.value(0).toString()
                                                    : QString("row %1").arg(rows + 1),
                                            fields[i], value.toString()));
            row << value;
        }
        ++rows;
        if (!insert.add(row, error))
            return false;
        // A table of 250000 rows reports at 100000 and 200000, then once more with its total.
        if (rows % ProgressEvery == 0)
            progress(QString("%1: %2 rows ...").arg(table.name).arg(rows));
    }
    // next() returns false at the end and on an error alike; without this test a broken read would
    // pass for a shorter table.
    if (read.lastError().isValid())
        return fail(error, table.name + ": " + read.lastError().text());
    // Has to follow the last add(), and the total is reported only once it has succeeded.
    if (!insert.finish(error))
        return false;
    progress(QString("%1: %2 rows").arg(table.name).arg(rows));
    return true;
}

bool copyTable(const QSqlDatabase &source, const QSqlDatabase &target, const TableDef &table,
               const QStringList &fields, const DataCopy::Progress &progress, QString *error)
{
    QSqlQuery q(target);
    // The source's settings replace those a new database starts with.
    if (table.name == "Setup" && !run(q, "DELETE FROM " + Schema::sqlName(table.name), error))
        return false;
    // An older club may repeat a value a unique index now guards (a member
    // number, a code); as at a desk's upgrade, the data wins and the index stays
    // plain until the repeat is put right.
    const auto keptPlain = [&](const IndexDef &index) {
        progress(QString("%1: some rows repeat a value of %2; the index %3 is kept without its unique guard.")
                     .arg(table.name, index.parts.first().field, index.name));
    };
    // The order matters: unique indexes go first so that repeated values can be stored, then the
    // rows, then the indexes again. Each step runs only if the one before succeeded.
    return TableLoad::dropUniqueIndexes(target, table, error) &&
           copyRows(source, target, table, fields, progress, error) &&
           TableLoad::restoreUniqueIndexes(target, table, keptPlain, error);
}

bool copyTables(const QSqlDatabase &source, const QSqlDatabase &target, const DataCopy::Progress &progress,
                QString *error)
{
    // Holds pointers into the list of Schema::tables(), used after the loop, so that list must
    // outlive the loop.
    QList<const TableDef *> keyed;
    for (const TableDef &table : Schema::tables()) {
        QStringList fields;
        if (!sourceFields(source, table, &fields, error))
            return false;
        if (fields.isEmpty()) {
            progress(table.name + ": not in the source, left as it is");
            continue;
        }
        if (!copyTable(source, target, table, fields, progress, error))
            return false;
        // Only tables whose key values came from the source need their key counter moved.
        if (fields.contains(table.keyField(), Qt::CaseInsensitive))
            keyed << &table;
    }
    for (const TableDef *table : keyed) {
        QSqlError sqlError;
        // The copied rows brought their own keys, so the counter must go past the highest, or a
        // new row could get a key already taken.
        if (!SqlDialect::continueKeysAfterHighest(target, table->name, table->keyField(), &sqlError))
            return fail(error, table->name + ": " + sqlError.text());
    }
    return true;
}

// count(*), then per field its sum and, where asked, the sum of its sizes.
bool readFigures(const QSqlDatabase &db, const TableDef &table, const QStringList &fields, bool withScale,
                 QList<double> *values, QString *error)
{
    // For fields A and B the values come back as count, sum A, sizes A, sum B, sizes B; without
    // the scale as count, sum A, sum B. compareTable relies on this layout.
    QStringList selected{"count(*)"};
    for (const QString &name : sqlNames(fields)) {
        selected << "sum(" + name + ')';
        if (withScale)
            selected << "sum(abs(" + name + "))";
    }
    QSqlQuery q(db);
    if (!run(q, "SELECT " + selected.join(", ") + " FROM " + Schema::sqlName(table.name), error))
        return false;
    if (!q.next())
        return fail(error, table.name + ": " + q.lastError().text());
    for (int i = 0; i < selected.size(); ++i)
        values->append(q.value(i).toDouble());
    return true;
}

bool compareTable(const QSqlDatabase &source, const QSqlDatabase &target, const TableDef &table,
                  const QStringList &fields, QList<DataCopy::Figure> *figures, QString *error)
{
    QStringList summed;
    for (const QString &name : fields)
        if (isNumber(*table.field(name)))
            summed << name;
    QList<double> from;
    QList<double> to;
    // The sizes are asked of the source alone, as they only set the tolerance.
    if (!readFigures(source, table, summed, true, &from, error) ||
        !readFigures(target, table, summed, false, &to, error))
        return false;
    // Row counts must match exactly; only the sums get a tolerance.
    figures->append({table.name, RowsMeasure, from[0], to[0], from[0] == to[0]});
    for (int i = 0; i < summed.size(); ++i) {
        // For the second field, i is 1: its sum is from[3], its scale from[4] and the target's sum
        // to[2].
        const double sum = from[1 + 2 * i];
        const double scale = from[2 + 2 * i];
        const double stored = to[1 + i];
        // The engines may add in another order; beyond rounding the sums are equal.
        const bool agrees = std::abs(sum - stored) <= 1e-9 * std::max(1.0, scale);
        figures->append({table.name, summed[i], sum, stored, agrees});
    }
    return true;
}

QString numberText(double value)
{
    // Whole values under 1e15 fit a qint64 and print in full; others get 15 digits, so 0.1 + 0.2
    // shows as 0.3.
    if (std::abs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

QString figureLine(const QString &table, const QString &measure, const QString &source, const QString &target)
{
    // A negative width aligns left, a positive one right; a text longer than its column is not cut
    // but pushes the rest along.
    return QString("%1 %2 %3 %4").arg(table, -12).arg(measure, -14).arg(source, 20).arg(target, 20);
}
} // namespace

bool DataCopy::copyFolder(const QString &sourceDir, const Progress &progress, QString *error)
{
    // Tested before anything is created or opened, so a folder given by mistake is left as it was.
    if (isSameSqliteFile(sourceDir, readDatabaseAlias("Quorvel2")))
        return fail(error, "The source is the application folder's own data file: " + sourceFile(sourceDir));
    Connection source(SourceConnection);
    if (!openSource(source, sourceDir, error))
        return false;
    const QString made = CreateTables();
    // Both functions answer with an empty text on success; the upgrade runs only when creating
    // went well, and the first reason is the one passed on.
    const QString upgraded = made.isEmpty() ? UpgradeTables() : made;
    if (!upgraded.isEmpty())
        return fail(error, upgraded);
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    Connection target(TargetConnection);
    if (!target.open(alias, error))
        return false;
    progress("from " + sourceFile(sourceDir) + " to " + alias.place());

    QSqlDatabase sourceDb = source.db();
    // One read transaction: every table as of the same moment.
    if (!sourceDb.transaction())
        return fail(error, sourceDb.lastError().text());
    // The check for existing data comes first and shares the transaction with the copy. One
    // transaction spans all tables, not one each, so the copy stands or falls as a whole.
    const bool copied = inTransaction(TargetConnection, error, [&] {
        return refuseFilledTarget(target.db(), alias.place(), error) &&
               copyTables(sourceDb, target.db(), progress, error);
    });
    // Nothing was written to the source, so rolling back merely ends its read transaction, whether
    // the copy worked or not.
    sourceDb.rollback();
    return copied;
}

bool DataCopy::compare(const QString &sourceDir, QList<Figure> *figures, QString *error)
{
    Connection source(SourceConnection);
    Connection target(TargetConnection);
    if (!openSource(source, sourceDir, error) || !target.open(readDatabaseAlias("Quorvel2"), error))
        return false;
    // Figures are appended and the list is not cleared first, so it should come in empty; after a
    // failure it may hold the tables done so far.
    for (const TableDef &table : Schema::tables()) {
        QStringList fields;
        if (!sourceFields(source.db(), table, &fields, error))
            return false;
        if (!fields.isEmpty() && !compareTable(source.db(), target.db(), table, fields, figures, error))
            return false;
    }
    return true;
}

QStringList DataCopy::figureLines(const QList<Figure> &figures)
{
    // The heading goes through figureLine too, which keeps it in line with the columns below.
    QStringList lines{figureLine("table", RowsMeasure, "source", "target")};
    for (const Figure &figure : figures)
        lines << figureLine(figure.table, figure.measure, numberText(figure.source),
                            numberText(figure.target)) +
                     (figure.agrees ? QString() : QStringLiteral("  <- differs"));
    return lines;
}

QStringList DataCopy::differences(const QList<Figure> &figures)
{
    // One entry per differing figure, such as "Gomast rows"; an empty list means that all the
    // figures given agree.
    QStringList names;
    for (const Figure &figure : figures)
        if (!figure.agrees)
            names << figure.table + ' ' + figure.measure;
    return names;
}

} // namespace app
