#pragma once

#include "reports/core/ReportCatalogue.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;
class QSqlRecord;

namespace reports {

// How a condition compares, decided by the column's data type.
enum class ConditionKind
{
    Numeric, // integer, floating point: only the digits of a typed value count
    Logical,
    Text, // everything else, dates included (stored as YYYY-MM-DD text)
};

// low <= column <= high on one column. Never turned into SQL text: the
// values reach the statement as bound parameters.
struct Condition
{
    QString name;  // the column's caption; at most one condition per caption
    QString field; // the column's field name
    ConditionKind kind = ConditionKind::Text;
    QString low;
    QString high;
    // ("low <= 조건 <= high") with double quotes around the values, as the box shows it.
    QString filterLabel() const;
};

// TMyCollection: the viewer's conditions in the order they were put.
class ReportConditions
{
public:
    void add(const Condition &condition);
    int indexOf(const QString &name) const; // -1 when absent
    void remove(const QString &name);
    int count() const { return int(m_items.size()); }
    const Condition &at(int index) const { return m_items.at(index); }
    void clear() { m_items.clear(); }

private:
    QList<Condition> m_items;
};

ConditionKind conditionKind(int metaTypeId);
// The condition "조건지정" puts on a column from the two typed values, by the
// rules of its kind; it replaces any condition with the same caption.
void putCondition(ReportConditions &conditions, const QString &caption, const QString &field,
                  ConditionKind kind, const QString &typedLow, const QString &typedHigh);

// The shared values a launch sets and the viewer changes.
struct ReportState
{
    int code = 0;
    QString startDate; // YYYY-MM-DD; empty for reports without a period
    QString endDate;
    QString programCode; // 205
    QString programName; // 205: the start of its title
    QString orderField;  // empty: no ORDER BY line
    QString orderDir;    // "ASC" or "DESC"
    ReportConditions conditions;
};

// A statement and the values of its named parameters.
struct ReportStatement
{
    QString sql;
    QVariantMap bindings; // ":name" -> value
    // Why no statement was built (a sort or condition on a column the report
    // does not have); openStatement reports it as the engine's refusal.
    QString error;
};

// RunReport's statement: a list report's base statement with a line per
// condition and the sort; a sum report's alone; 601's result ("SELECT * FROM
// Temp" once the summary is built). today gives report 103's LastVisit.
ReportStatement reportStatement(const ReportState &state, const QDate &today);
// OpenMailingList's statement for 101-105, with the conditions, ordered by
// Post1; empty sql for every other code.
ReportStatement mailingStatement(const ReportState &state, const QDate &today);

// The number of rows the statement gives, with the same bindings.
ReportStatement countStatement(const ReportStatement &statement);

// Runs a statement on q (a query of db); false with the engine's reason.
bool openStatement(QSqlQuery &q, const QSqlDatabase &db, const ReportStatement &statement, QString *error);
// 601: the daily revenue summary of the period rebuilt in Temp, in one transaction.
bool buildDailyRevenue(const QString &connection, const QString &from, const QString &to, QString *error);

// The captions a report's columns get and the fields it hides; field names
// in lower case, as they are matched without regard to case.
struct ReportCaptions
{
    QHash<QString, QString> captions;
    QSet<QString> hidden;
};
ReportCaptions reportCaptions(int code);

// A column of a report's result as the viewer and the runner show it.
struct ReportColumn
{
    QString field;   // as the result names it (lower case on a server)
    QString caption; // the report's caption, else the field's own name
    bool hidden = false;
    bool numeric = false; // a number column: plain digits when exported
};
QList<ReportColumn> reportColumns(int code, const QSqlRecord &record);

// The fields of a list report's result, as the schema spells them: the only
// names a condition or a sort may use. Empty for a sum report.
QStringList reportFields(int code);
// Whether conditions and sort apply to the report.
bool isListReport(int code);

// The title a viewer, a printout and the runner show: the catalogue's title
// (205: the program's name first).
QString reportTitle(const ReportState &state);

} // namespace reports
