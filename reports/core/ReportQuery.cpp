/*
 * Turns a report code and the viewer's state into SQL text with bound values, and runs it. The
 * catalogue gives the base statement; period, program and condition values go in as named
 * parameters, while column names are first matched against the fields of the report's own result.
 * A builder that meets an unknown column returns a statement with just an error, which
 * openStatement passes on without touching the database. The condition helpers at the end of the
 * chain keep typed values already reduced to what their kind allows.
 */
#include "reports/core/ReportQuery.h"

#include "app/core/Schema.h"
#include "app/core/SqlStatement.h"
#include "reports/core/DailyRevenue.h"

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace reports {

namespace {

// Keeps the ASCII digits: "1,250원" gives "1250". Signs and decimal points go too, and text without
// digits gives an empty string, which boundValue takes as an open side.
QString digitsOnly(const QString &typed)
{
    QString digits;
    for (const QChar c : typed)
        if (c >= u'0' && c <= u'9')
            digits += c;
    return digits;
}

// A logical column holds 0 or 1; these words, in any letter case, mean 1.
bool isTrueWord(const QString &text)
{
    static const QStringList trueWords{"true", "t", "1", "y", "yes", "예", "참"};
    return trueWords.contains(text.toLower());
}

// Values up to 9223372036854775807 stay exact integers. Longer digit strings overflow toLongLong
// and become a double, which is approximate but still orders correctly against ordinary column
// values.
QVariant numberValue(const QString &digits)
{
    bool fits = false;
    const qlonglong whole = digits.toLongLong(&fits);
    return fits ? QVariant(whole) : QVariant(digits.toDouble());
}

// The value a condition compares with; an invalid one leaves that side of
// the range open (a numeric value typed without any digit).
QVariant boundValue(ConditionKind kind, const QString &value)
{
    switch (kind) {
    case ConditionKind::Numeric: return value.isEmpty() ? QVariant() : numberValue(value);
    // Unlike a number, a logical bound is never open: blank or unrecognised text counts as 0. "예"
    // on both sides gives 1 to 1, and two blanks give 0 to 0.
    case ConditionKind::Logical: return isTrueWord(value) ? 1 : 0;
    case ConditionKind::Text: break;
    }
    // An empty text compares as empty text, never as NULL.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The result columns of "SELECT a, R.b, SUM(c) AS d FROM ..." or, for
// "SELECT * FROM T", every field of T.
QStringList selectedFields(const QString &sql)
{
    // The parser expects "SELECT " at the very start, 7 characters, and a first " FROM " with
    // spaces around it that ends the column list.
    const qsizetype from = sql.indexOf(" FROM ", 0, Qt::CaseInsensitive);
    const QString list = sql.mid(7, from - 7).trimmed();
    if (list == "*") {
        const QString table = sql.mid(from + 6).section(' ', 0, 0, QString::SectionSkipEmpty);
        QStringList names;
        // A table the schema does not know gives no names, so each condition or sort on that
        // report is refused.
        if (const TableDef *def = Schema::find(table))
            for (const FieldDef &f : def->fields)
                names << f.name;
        return names;
    }
    QStringList names;
    // The list is cut at commas, so a column expression must not contain one. The example above
    // gives a, b and d: the alias if there is one, else the part after the last dot.
    for (const QString &item : list.split(',')) {
        const QString column = item.trimmed();
        const qsizetype as = column.lastIndexOf(" AS ", -1, Qt::CaseInsensitive);
        names << (as >= 0 ? column.mid(as + 4).trimmed() : column.section('.', -1));
    }
    return names;
}

// The schema's spelling of a field of the report's result; empty when the
// report has no such field. Nothing typed or clicked reaches the SQL text.
QString knownField(int code, const QString &field)
{
    for (const QString &name : reportFields(code))
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

QString unknownColumn(const QString &field)
{
    return QStringLiteral("이 보고서에 없는 항목입니다: %1").arg(field);
}

// Binds just the names that occur in the text, so the bindings match the placeholders of whichever
// statement, list or mailing, was put in st.sql beforehand.
void bindReportValues(ReportStatement &st, const ReportState &state, const QDate &today)
{
    if (st.sql.contains(":sDate"))
        st.bindings.insert(":sDate", state.startDate);
    if (st.sql.contains(":eDate"))
        st.bindings.insert(":eDate", state.endDate);
    // Three days before today, as text in the stored date form: 2024-03-10 gives "2024-03-07".
    if (st.sql.contains(":LastVisit"))
        st.bindings.insert(":LastVisit", today.addDays(-3).toString("yyyy-MM-dd"));
    if (st.sql.contains(":programcode"))
        st.bindings.insert(":programcode", state.programCode);
}

// One line per condition, "WHERE" or "AND" first as the join says; false
// with st.error for a column the report does not have.
bool addConditionLines(ReportStatement &st, const ReportState &state, bool whereFirst, const QString &glue)
{
    // Counts the lines written, not the conditions seen. If the first condition has both sides
    // open and is skipped, the second must still start with WHERE.
    int lines = 0;
    for (int i = 0; i < state.conditions.count(); ++i) {
        const Condition &c = state.conditions.at(i);
        const QString field = knownField(state.code, c.field);
        if (field.isEmpty()) {
            st.error = unknownColumn(c.field);
            return false;
        }
        QStringList comparisons;
        // The number is the condition's position, so names stay unique even when the same column
        // is used under two captions. A skipped condition merely leaves a gap, such as :cond1Low
        // followed by :cond3Low.
        const QString low = QString(":cond%1Low").arg(i + 1);
        const QString high = QString(":cond%1High").arg(i + 1);
        const QVariant lowValue = boundValue(c.kind, c.low);
        const QVariant highValue = boundValue(c.kind, c.high);
        if (lowValue.isValid()) {
            comparisons << field + " >= " + low;
            st.bindings.insert(low, lowValue);
        }
        if (highValue.isValid()) {
            comparisons << field + " <= " + high;
            st.bindings.insert(high, highValue);
        }
        if (comparisons.isEmpty())
            continue;
        const QString join = whereFirst && lines == 0 ? "WHERE" : "AND";
        // The two sides stand in brackets as one term. A Pay condition from 100 to 500 adds "AND
        // (Pay >= :cond1Low AND Pay <= :cond1High)"; with the upper side open just the first
        // comparison remains.
        st.sql += glue + join + " (" + comparisons.join(" AND ") + ')';
        ++lines;
    }
    return true;
}

} // namespace

QString Condition::filterLabel() const
{
    return "(\"" + low + " <= 조건 <= " + high + "\")";
}

// Does not look for an equal name; putCondition removes the old one first to keep names unique.
void ReportConditions::add(const Condition &condition)
{
    m_items.append(condition);
}

int ReportConditions::indexOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i)
        if (m_items.at(i).name == name)
            return i;
    return -1;
}

void ReportConditions::remove(const QString &name)
{
    const int i = indexOf(name);
    if (i >= 0)
        m_items.removeAt(i);
}

// Types not listed, such as dates, fall to Text. reportColumns uses the same test for its numeric
// flag, so a type added here also changes how columns are exported.
ConditionKind conditionKind(int metaTypeId)
{
    switch (metaTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return ConditionKind::Numeric;
    case QMetaType::Bool: return ConditionKind::Logical;
    default: return ConditionKind::Text;
    }
}

void putCondition(ReportConditions &conditions, const QString &caption, const QString &field,
                  ConditionKind kind, const QString &typedLow, const QString &typedHigh)
{
    const auto take = [kind](const QString &typed) {
        return kind == ConditionKind::Numeric ? digitsOnly(typed) : typed.trimmed();
    };
    // Removing before adding moves a changed condition to the end of the list, which also changes
    // its parameter number.
    conditions.remove(caption);
    conditions.add({caption, field, kind, take(typedLow), take(typedHigh)});
}

bool isListReport(int code)
{
    const ReportDef *def = findReport(code);
    return def && def->join != ConditionJoin::None;
}

QStringList reportFields(int code)
{
    // The list test comes first because it is false for an unknown code, so findReport cannot
    // return null where it is dereferenced.
    return isListReport(code) ? selectedFields(findReport(code)->sql) : QStringList();
}

ReportStatement reportStatement(const ReportState &state, const QDate &today)
{
    ReportStatement st;
    const ReportDef *def = findReport(state.code);
    if (!def) {
        st.error = QStringLiteral("없는 보고서입니다: %1").arg(state.code);
        return st;
    }
    // Returns before conditions and sort are looked at. Temp must already hold the summary, which
    // buildDailyRevenue writes.
    if (def->code == DailyRevenueCode) {
        // Temp's own key is no column of the report; the days come in order on both back ends.
        st.sql = "SELECT " + dailyRevenueFields().join(", ") + " FROM Temp ORDER BY Gdate";
        return st;
    }
    st.sql = def->sql;
    bindReportValues(st, state, today);
    if (def->join == ConditionJoin::None)
        return st;
    // A failure drops the half-built text and bindings, so the caller gets the error alone.
    if (!addConditionLines(st, state, def->join == ConditionJoin::WhereFirst, "\n"))
        return {{}, {}, st.error};
    if (state.orderField.isEmpty())
        return st;
    const QString field = knownField(state.code, state.orderField);
    const QString dir = state.orderDir.toUpper();
    if (field.isEmpty())
        return {{}, {}, unknownColumn(state.orderField)};
    // A direction cannot be a bound parameter and is joined into the text, so nothing but these
    // two words may pass.
    if (dir != "ASC" && dir != "DESC")
        return {{}, {}, QStringLiteral("정렬 방향은 ASC 또는 DESC 입니다: %1").arg(state.orderDir)};
    st.sql += "\nORDER BY " + field + ' ' + dir;
    return st;
}

// Conditions always join with AND, so a mailing statement must have its own WHERE. Their columns
// are checked against the report's main result, not the mailing one. A code without a mailing list
// gives empty sql and no error.
ReportStatement mailingStatement(const ReportState &state, const QDate &today)
{
    ReportStatement st;
    const ReportDef *def = findReport(state.code);
    if (!def || def->mailingSql.isEmpty())
        return st;
    st.sql = def->mailingSql;
    bindReportValues(st, state, today);
    if (!addConditionLines(st, state, false, " "))
        return {{}, {}, st.error};
    st.sql += " ORDER BY Post1";
    return st;
}

// The whole statement becomes a derived table, whose alias some engines require. A statement
// without sql passes through unchanged to keep its error.
ReportStatement countStatement(const ReportStatement &statement)
{
    if (statement.sql.isEmpty())
        return statement;
    return {"SELECT COUNT(*) FROM (" + statement.sql + ") AS counted", statement.bindings, {}};
}

bool openStatement(QSqlQuery &q, const QSqlDatabase &db, const ReportStatement &statement, QString *error)
{
    // The statement's own error comes first, as it tells more than a missing text or a closed
    // database. The error pointer must not be null, since each failure writes to it.
    if (!statement.error.isEmpty() || statement.sql.isEmpty() || !db.isOpen()) {
        *error = !statement.error.isEmpty() ? statement.error
                 : db.isOpen()              ? QStringLiteral("보고서의 문장이 없습니다.")
                               : QStringLiteral("데이터베이스가 열려 있지 않습니다.");
        return false;
    }
    if (q.prepare(statement.sql)) {
        // Values are bound after prepare, which resets the query's earlier placeholders.
        for (auto it = statement.bindings.cbegin(); it != statement.bindings.cend(); ++it)
            q.bindValue(it.key(), it.value());
        if (q.exec())
            return true;
    }
    *error = statementError(q.lastError());
    return false;
}

// The program name is joined without a separator, so the catalogue title must bring any space it
// needs.
QString reportTitle(const ReportState &state)
{
    const ReportDef *def = findReport(state.code);
    if (!def)
        return {};
    return def->dialog == ReportDialog::ProgramAndPeriod ? state.programName + def->title : def->title;
}

} // namespace reports
