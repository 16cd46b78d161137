/*
 * Loads rows into tables through multi-row INSERT statements, with the unique indexes out of the
 * way meanwhile. The intended order is filledTables, dropUniqueIndexes, a BatchInsert fed by add
 * and ended by finish, then restoreUniqueIndexes. A failure comes back as false with the reason in
 * *error. No transaction is begun or committed here; that is left to the caller.
 */
#include "app/core/TableLoad.h"

#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace app {

namespace {
// SQLite takes at most 32766 values a statement; Gomast has 51 fields.
constexpr int RowsPerStatement = 100;

bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

bool run(QSqlQuery &q, const QString &sql, QString *error)
{
    return q.exec(sql) || fail(error, sql + ": " + q.lastError().text());
}

// Makes one placeholder group per row: two fields and three rows give VALUES (?, ?), (?, ?), (?,
// ?).
QString insertSql(const TableDef &table, const QStringList &fields, qsizetype rows)
{
    QStringList names;
    for (const QString &name : fields)
        names << Schema::sqlName(name);
    const QString row = '(' + QStringList(fields.size(), "?").join(", ") + ')';
    return "INSERT INTO " + Schema::sqlName(table.name) + " (" + names.join(", ") + ") VALUES " +
           QStringList(rows, row).join(", ");
}

QList<IndexDef> uniqueIndexes(const TableDef &table)
{
    QList<IndexDef> unique;
    for (const IndexDef &index : table.indexes)
        if (index.unique)
            unique << index;
    return unique;
}

bool restoreUniqueIndex(const QSqlDatabase &db, const TableDef &table, const IndexDef &index,
                        const TableLoad::KeptPlain &keptPlain, QString *error)
{
    QSqlQuery q(db);
    // PostgreSQL refuses further statements in a transaction after an error, so a failed CREATE
    // INDEX has to be undone to a savepoint. There the caller must already have a transaction
    // open.
    if (!run(q, "SAVEPOINT unique_index", error))
        return false;
    if (q.exec(Schema::createIndexSql(table, index, SqlDialect::backendOf(db))))
        return run(q, "RELEASE SAVEPOINT unique_index", error);
    IndexDef plain = index;
    plain.unique = false;
    keptPlain(index);
    // ROLLBACK TO leaves the savepoint itself in place, so it is released as well.
    return run(q, "ROLLBACK TO SAVEPOINT unique_index", error) &&
           run(q, "RELEASE SAVEPOINT unique_index", error) &&
           run(q, Schema::createIndexSql(table, plain, SqlDialect::backendOf(db)), error);
}
} // namespace

// The table is held by reference and must outlive this object.
TableLoad::BatchInsert::BatchInsert(const QSqlDatabase &db, const TableDef &table, const QStringList &fields)
    : m_db(db), m_table(table), m_fields(fields),
      m_keyed(!fields.isEmpty() && fields.first().compare(table.keyField(), Qt::CaseInsensitive) == 0)
{
}

// Defined here because the header only forward-declares QSqlQuery, which unique_ptr must see
// complete to delete.
TableLoad::BatchInsert::~BatchInsert() = default;

bool TableLoad::BatchInsert::add(const QVariantList &row, QString *error)
{
    m_pending << row;
    ++m_added;
    // m_pending is one flat list of values, so a row must hold exactly one value per field; with
    // 51 fields the batch is full at 5100 values.
    if (m_pending.size() < m_fields.size() * RowsPerStatement)
        return true;
    // Prepared once, at the first full batch, and bound again for later ones.
    if (!m_fullBatch) {
        m_fullBatch = std::make_unique<QSqlQuery>(m_db);
        if (!m_fullBatch->prepare(insertSql(m_table, m_fields, RowsPerStatement)))
            return fail(error, m_table.name + ": " + m_fullBatch->lastError().text());
    }
    return write(*m_fullBatch, error);
}

bool TableLoad::BatchInsert::finish(QString *error)
{
    if (m_pending.isEmpty())
        return true;
    // A shorter batch needs its own statement text: of 250 rows, add writes two batches of 100 and
    // this one writes the last 50.
    QSqlQuery lastBatch(m_db);
    if (!lastBatch.prepare(insertSql(m_table, m_fields, m_pending.size() / m_fields.size())))
        return fail(error, m_table.name + ": " + lastBatch.lastError().text());
    return write(lastBatch, error);
}

bool TableLoad::BatchInsert::write(QSqlQuery &statement, QString *error)
{
    for (int i = 0; i < m_pending.size(); ++i)
        statement.bindValue(i, m_pending[i]);
    const qsizetype batch = m_pending.size() / m_fields.size();
    if (statement.exec()) {
        m_pending.clear();
        m_written += batch;
        return true;
    }
    // The pending values are still there after a refusal, so the message can name the first and
    // last key. Without keys it counts: a batch of 50 that ends at the 250th added row is rows 201
    // to 250.
    const QString which = m_keyed ? QString("rows %1 %2 to %3")
                                        .arg(m_fields.first(), m_pending.first().toString(),
                                             m_pending[(batch - 1) * m_fields.size()].toString())
                                  : QString("rows %1 to %2").arg(m_added - batch + 1).arg(m_added);
    return fail(error, QString("%1, %2: %3").arg(m_table.name, which, statement.lastError().text()));
}

bool TableLoad::filledTables(const QSqlDatabase &db, QStringList *filled, QString *error)
{
    for (const TableDef &table : Schema::tables()) {
        QSqlQuery q(db);
        if (!run(q, "SELECT count(*) FROM " + Schema::sqlName(table.name), error) || !q.next())
            return false;
        const qint64 rows = q.value(0).toLongLong();
        if (rows > (table.name == "Setup" ? 1 : 0))
            filled->append(QString("%1 %2 rows").arg(table.name).arg(rows));
    }
    return true;
}

bool TableLoad::dropUniqueIndexes(const QSqlDatabase &db, const TableDef &table, QString *error)
{
    QSqlQuery q(db);
    for (const IndexDef &index : uniqueIndexes(table))
        if (!run(q, "DROP INDEX IF EXISTS " + Schema::sqlName(table.sqlIndexName(index)), error))
            return false;
    return true;
}

bool TableLoad::restoreUniqueIndexes(const QSqlDatabase &db, const TableDef &table,
                                     const KeptPlain &keptPlain, QString *error)
{
    for (const IndexDef &index : uniqueIndexes(table))
        if (!restoreUniqueIndex(db, table, index, keptPlain, error))
            return false;
    return true;
}

} // namespace app
