#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace app {
class DataTable;
}

namespace sales {

using FieldValues = QList<std::pair<QString, QVariant>>;

// Sets the fields of the row being edited; false, with the table's reason, at the first refused.
bool setFields(app::DataTable *rows, const FieldValues &values, QString *error);

// Appends a row for the member shown, with their number and name and the
// given values; nothing is left appended when a value is refused.
bool appendMemberRow(app::DataTable *rows, const app::DataTable &members, const FieldValues &values,
                     QString *error);

// Dates a new sale or payment row from its date box, with the weekday and the
// time `now`. The date text as stored, or empty, with `message`, when the row
// is not a new one or the box holds no date.
QString stampNewRow(app::DataTable *rows, const QString &dateBox, const QString &message,
                    const QDateTime &now, QString *error);

// The key of the row to delete; 0, with the reason, when there is none.
qint64 rowToDelete(const app::DataTable &rows, QString *error);

} // namespace sales
