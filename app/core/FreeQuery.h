#pragma once

#include <QObject>
#include <QSqlQuery>
#include <QSqlQueryModel>

namespace app {

// A result grid's model: with number formatting on, every numeric column
// shows thousands separators and no decimals.
class QueryModel : public QSqlQueryModel
{
    Q_OBJECT
public:
    using QSqlQueryModel::QSqlQueryModel;
    void setFormatNumbers(bool on) { m_formatNumbers = on; }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    bool m_formatNumbers = false;
};

// A query with no fixed statement: each user sets its SQL and bound values,
// then opens it (a result for its model) or executes it.
class FreeQuery : public QObject
{
    Q_OBJECT
public:
    FreeQuery(const QString &connectionName, QObject *parent = nullptr);

    void setSql(const QString &sql);
    void bindValue(const QString &name, const QVariant &value);
    // Runs the statement; a SELECT's rows are then read with next() / value()
    // or, after open(), through model().
    bool exec();
    bool open();
    void close();
    bool next() { return m_query.next(); }
    QVariant value(const QString &field) const { return m_query.value(field); }
    QVariant value(int column) const { return m_query.value(column); }
    QString lastError() const { return m_error; }
    QueryModel *model() { return &m_model; }

private:
    bool run(bool forwardOnly);

    QString m_connection;
    QString m_sql;
    QVariantMap m_bindings;
    QSqlQuery m_query;
    QueryModel m_model;
    QString m_error;
};

} // namespace app
