/*
 * Turns the text of --where and --sort into entries of a ReportState. Both functions check the
 * form first, then look the column up among the visible ones, and change the state only when
 * everything fits; otherwise they fill the error text and return false.
 */
#include "ReportOptions.h"

#include <QDate>

using namespace reports;

namespace {

// Returns a pointer into the caller's list, valid only as long as that list is unchanged, or null
// when nothing visible matches.
const ReportColumn *findColumn(const QString &name, const QList<ReportColumn> &columns)
{
    for (const ReportColumn &c : columns)
        if (!c.hidden && c.field.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    // A second pass, so that a field name wins over an equal caption anywhere in the list.
    // Captions must match exactly.
    for (const ReportColumn &c : columns)
        if (!c.hidden && c.caption == name)
            return &c;
    return nullptr;
}

QString columnNames(const QList<ReportColumn> &columns)
{
    QStringList names;
    for (const ReportColumn &c : columns)
        if (!c.hidden)
            names << (c.caption == c.field ? c.field : c.field + " (" + c.caption + ")");
    return names.join(", ");
}

QString unknownColumn(const QString &name, const QList<ReportColumn> &columns)
{
    return QString("the report has no column \"%1\"; its columns: %2").arg(name, columnNames(columns));
}

} // namespace

bool ReportOptions::putWhere(const QString &option, const QList<ReportColumn> &columns, ReportState &state,
                             QString *error)
{
    // Times hold colons too: the range splits at its middle colon (06:00:09:00).
    const QString name = option.section(':', 0, 0).trimmed();
    const QString range = option.section(':', 1);
    // Both bounds must have the same number of pieces, so the count has to be even: 06:00:09:00
    // gives four and splits into 06:00 and 09:00, while three pieces are refused.
    const QStringList parts = range.split(':');
    if (!option.contains(':') || parts.size() % 2 != 0) {
        *error = "--where takes FIELD:LOW:HIGH, not " + option;
        return false;
    }
    const ReportColumn *column = findColumn(name, columns);
    if (!column) {
        *error = unknownColumn(name, columns);
        return false;
    }
    const qsizetype half = parts.size() / 2;
    const ConditionKind kind = column->numeric ? ConditionKind::Numeric : ConditionKind::Text;
    putCondition(state.conditions, column->caption, column->field, kind, parts.mid(0, half).join(':'),
                 parts.mid(half).join(':'));
    return true;
}

bool ReportOptions::setSort(const QString &option, const QList<ReportColumn> &columns, ReportState &state,
                            QString *error)
{
    const QString name = option.section(':', 0, 0).trimmed();
    // No colon means ascending, but a colon with nothing after it gives an empty direction and is
    // refused.
    const QString direction = option.contains(':') ? option.section(':', 1).trimmed().toLower() : "asc";
    if (direction != "asc" && direction != "desc") {
        *error = "--sort takes FIELD, FIELD:asc or FIELD:desc, not " + option;
        return false;
    }
    const ReportColumn *column = findColumn(name, columns);
    if (!column) {
        *error = unknownColumn(name, columns);
        return false;
    }
    // The field comes from the column list, not from the typed text, so a caption or different
    // case ends up as the real field name.
    state.orderField = column->field;
    state.orderDir = direction.toUpper();
    return true;
}

bool ReportOptions::isDate(const QString &text)
{
    // The length check insists on padded digits, and isValid() rejects days such as 2024-02-30.
    return text.size() == 10 && QDate::fromString(text, "yyyy-MM-dd").isValid();
}
