#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>
#include <QVector>

namespace reports {

// A report's rows for its grid, read a window at a time: a result of a
// million rows opens with its count and the rows on screen, and scrolling
// keeps only a few windows in memory. Reading on from the end of the last
// window continues the same forward-only query, so a pass over every row (an
// export, a printout) reads the result once; the query ends when control
// returns to the event loop, so nothing holds the database between reads.
// Numbers show thousands separators and no decimals; the edit role gives the
// stored value.
class StatementModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StatementModel(QObject *parent = nullptr);

    // rowsSql gives the rows in their order; countSql their number. Both
    // take the same bindings. False with the
    // engine's reason; the model is then closed and empty.
    bool open(const QString &connection, const QString &rowsSql, const QString &countSql,
              const QVariantMap &bindings, QString *error);
    void close();
    bool isOpen() const { return m_open; }
    // The result's fields with their types.
    QSqlRecord record() const { return m_record; }
    int fieldIndex(const QString &field) const { return m_record.indexOf(field); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    using Rows = QVector<QVector<QVariant>>;
    const QVector<QVariant> *row(int row) const;
    bool readWindow(int window) const;
    bool startQuery(int firstRow) const;
    void endQuery() const;

    QString m_connection;
    QString m_sql;
    QVariantMap m_bindings;
    QSqlRecord m_record;
    QHash<int, QString> m_captions;
    int m_rows = 0;
    bool m_open = false;

    mutable QHash<int, Rows> m_windows;
    mutable QList<int> m_recent; // window numbers, most recently read last
    mutable QSqlQuery m_query;   // forward-only, reading on from m_nextRow
    mutable int m_nextRow = -1;  // -1: no query running
    mutable bool m_endPending = false;
};

} // namespace reports
