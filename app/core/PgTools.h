#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace app {

struct DatabaseAlias;

// PostgreSQL's client programs (pg_dump, pg_restore) run on the alias's
// database. Arguments go to the program as a list, never through a shell; the
// password comes from libpq's own files (~/.pgpass, a service file) and the
// programs never ask for one.
namespace PgTools {
// -h/-p/-U/--dbname of the alias, for a program that connects.
QStringList connectionArguments(const DatabaseAlias &alias);
// Runs the program to its end; output gets its standard output. False with
// the reason (the program missing, or its own message) when it failed.
// waiting is called now and then while it runs.
bool run(const QString &program, const QStringList &arguments, const DatabaseAlias &alias, QByteArray *output,
         QString *error, const std::function<void()> &waiting = {});
} // namespace PgTools

} // namespace app
