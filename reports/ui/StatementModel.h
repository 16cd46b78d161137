#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QVariantMap>
#include <QVector>

class QDate;

namespace reports {

struct ReportState;

// A report's rows for its grid, read a window at a time (LIMIT and OFFSET on
// the statement): a result of a million rows opens with its count and the rows
// on screen, and scrolling keeps only a few windows in memory. Reading on
// from the end of the last window reads several windows at once, so a pass
// over every row (an export, a printout) needs few statements. Each read runs
// to its end: no statement stays open on the connection between reads (a
// server's driver would drain an unfinished result, a file's would hold its
// snapshot). Numbers show thousands separators and no decimals; the edit role
// gives the stored value.
class StatementModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit StatementModel(QObject *parent = nullptr);

    // rowsSql gives the rows in their order; countSql their number. Both
    // take the same bindings. Without countSql one pass over the rows counts
    // them, keeping the first windows: for a grouped result, which costs as
    // much to count as to read. False with the engine's reason; the model is
    // then closed and empty.
    bool open(const QString &connection, const QString &rowsSql, const QString &countSql,
              const QVariantMap &bindings, QString *error);
    // A report's rows: a list's counted by its count statement, a sum's by
    // reading them (its rows are grouped, so counting costs a reading).
    bool openReport(const QString &connection, const ReportState &state, const QDate &today, QString *error);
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
    // Back to no result: no rows, fields or captions.
    void forget();
    const QVector<QVariant> *row(int row) const;
    // Reads windows [first, first + count) in one statement; record gets the result's fields.
    bool readWindows(int first, int count, QString *error, QSqlRecord *record = nullptr) const;
    // Counts every row in one read, keeping the first windows.
    bool readCounting(QString *error);
    void keepWindow(int window, const Rows &rows) const;
    int windowsPerRead() const;

    QString m_connection;
    QString m_sql;
    QVariantMap m_bindings;
    QSqlRecord m_record;
    QHash<int, QString> m_captions;
    int m_rows = 0;
    bool m_open = false;

    mutable QHash<int, Rows> m_windows;
    mutable QList<int> m_recent; // window numbers, most recently read last
    mutable int m_lastRead = -1; // the last window read
};

} // namespace reports
