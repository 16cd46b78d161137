#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>

class QSqlQuery;

namespace app {

struct IndexDef;
struct TableDef;

// Filling a new database's tables with a club's rows, keys included: what
// moving a data folder and importing the old program's tables share.
namespace TableLoad {
// A unique index the rows break, kept plain.
using KeptPlain = std::function<void(const IndexDef &index)>;

// Rows go in a batch to a statement: a server answers each statement once.
class BatchInsert
{
public:
    // fields: described fields of the table; when the first is the key, a
    // refused batch is named by its keys, otherwise by its row numbers.
    BatchInsert(const QSqlDatabase &db, const TableDef &table, const QStringList &fields);
    ~BatchInsert();
    BatchInsert(const BatchInsert &) = delete;
    BatchInsert &operator=(const BatchInsert &) = delete;

    // One row's values in the order of the fields.
    bool add(const QVariantList &row, QString *error);
    // Writes the rows still pending.
    bool finish(QString *error);
    qint64 written() const { return m_written; }

private:
    bool write(QSqlQuery &statement, QString *error);

    QSqlDatabase m_db;
    const TableDef &m_table;
    QStringList m_fields;
    bool m_keyed = false;
    std::unique_ptr<QSqlQuery> m_fullBatch;
    QVariantList m_pending;
    qint64 m_added = 0;
    qint64 m_written = 0;
};

// The rows of every table beyond those a new database starts with (the Setup
// row), as "Gomast 12 rows"; empty when the database is new.
bool filledTables(const QSqlDatabase &db, QStringList *filled, QString *error);

// Unique indexes go before the rows and come back after them, so an older
// club's repeated member number or code does not stop the load.
bool dropUniqueIndexes(const QSqlDatabase &db, const TableDef &table, QString *error);
// A repeat the data holds keeps the index plain, told through keptPlain.
bool restoreUniqueIndexes(const QSqlDatabase &db, const TableDef &table, const KeptPlain &keptPlain,
                          QString *error);
} // namespace TableLoad

} // namespace app
