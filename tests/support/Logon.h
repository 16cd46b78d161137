#pragma once

#include <QString>

// Puts an operator in the session as a successful login would.
void logOn(const QString &name, const QString &level);
