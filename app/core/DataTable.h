#pragma once

#include "app/core/Schema.h"

#include <QBitArray>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <QVector>

namespace app {

// A table object with the dataset behaviour the screens rely on: a current
// row, browse / edit / insert states with an edit buffer, navigation, look-ups,
// an order by a named index and an optional master link.
//
// Rows are known by the table's auto-increment key. It keeps only the keys of
// its order in memory and fetches the rows that
// are read, a block at a time, so a table of 100,000 members opens at once.
//
// A read that fails after open() (rows for a grid or a value, keys reloaded
// when the master moves, after a post or on refresh) leaves its reason in
// lastError() and is reported through StorageErrors, once: the table stays
// quiet about further failures until it reads rows again, so a grid asking
// for forty rows of a broken table raises one message. The failed rows read
// as empty.
class DataTable : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    DataTable(const QString &connectionName, const TableDef &def, QObject *parent = nullptr);

    const TableDef &def() const { return m_def; }
    QString connectionName() const { return m_connection; }

    bool open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // An empty name orders by the primary key.
    bool setIndexName(const QString &indexName);
    QString indexName() const { return m_indexName; }
    // The table then shows only rows whose field equals the master's current value.
    void setMaster(DataTable *master, const QString &field = QStringLiteral("Gono"));

    int recordCount() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    int recNo() const { return m_row; } // -1 when there is no row
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int row);
    bool moveToKey(qint64 key);
    qint64 currentKey() const;

    // Field values of the current row, or of the edit buffer while editing.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    double number(const QString &field) const; // empty counts as 0
    bool setValue(const QString &field, const QVariant &value);

    // Moves to the first row, in the current order, whose field equals value.
    bool locate(const QString &field, const QVariant &value);

    bool append();
    // False with the read's failure when the row cannot be read.
    bool edit();
    bool post();
    void cancel();
    bool remove();
    // Reloads the rows, staying on the current row when it still exists.
    bool refresh();
    // Reads the current row again after a commit changed it, and lets the
    // tables that follow it reload theirs; the order and the other rows stay,
    // so it costs one row however large the table is.
    void refreshCurrent();

    QString lastError() const { return m_error; }

    // Rows by position, for grids.
    QVariant valueAt(int row, int fieldIndex) const;
    int fieldIndex(const QString &field) const;

signals:
    void currentChanged();
    void reloaded();
    void rowChanged(int row);
    void stateChanged();

private:
    bool loadKeys(QString *error);
    bool reload();
    void setRow(int row);
    void setState(State state);
    bool fail(const QString &message);
    bool readFailed(const QString &engineError) const;
    // nullptr when there is no such row, or when the read fails (then *failed is set).
    const QVector<QVariant> *fetch(int row, bool *failed = nullptr) const;
    // Reads rows [start, end) of the order into the cache; a failure is reported as fetch's.
    bool readRows(int start, int end) const;
    QString orderSql() const;
    QString keySql() const; // the table's auto-increment field
    QVariant stored(const FieldDef &field, const QVariant &value, bool *ok) const;

    QString m_connection;
    const TableDef &m_def;
    State m_state = State::Inactive;
    QString m_indexName;
    DataTable *m_master = nullptr;
    QString m_masterField;
    QVector<qint64> m_keys;
    int m_row = -1;
    bool m_eof = true;
    bool m_bof = true;
    QVector<QVariant> m_buffer;
    QBitArray m_modified;
    // Reads for const accessors record their failure too.
    mutable QString m_error;
    mutable bool m_readReported = false;
    mutable QHash<qint64, QVector<QVariant>> m_cache;
};

} // namespace app
