#pragma once

#include <QString>

class QSqlDatabase;

// Makes the database refuse a kind of write on a table with a message, as a
// damaged table or another program's lock would, on either back end.
//   event: "INSERT", "UPDATE", "DELETE" or "UPDATE OF Column"
//   when:  an optional condition on the new row, e.g. "NEW.Name = 'x'"
// Returns false with a warning when the refusal cannot be set up.
bool refuseWrites(const QSqlDatabase &db, const QString &name, const QString &event, const QString &table,
                  const QString &message, const QString &when = {});
bool allowWrites(const QSqlDatabase &db, const QString &name, const QString &table);
