#pragma once

#include <QString>

#include <functional>

namespace app {

// Where the table objects report a read that failed behind a screen's back (a
// grid fetching rows, a detail following its master, a refresh): storage never
// shows a window, the shell installs a handler that tells the operator.
namespace StorageErrors {
// action: what could not be done, in the operator's words; error: the engine's text.
using Handler = std::function<void(const QString &action, const QString &error)>;
// Replaces the handler; an empty one drops reports (tools and tests without a screen).
void setHandler(Handler handler);
void report(const QString &action, const QString &error);
} // namespace StorageErrors

// A failure's text as the operator reads it: a full disk said in words, with
// what to do, before the engine's own text; an empty text never shown empty.
QString explainedFailure(const QString &text);

} // namespace app
