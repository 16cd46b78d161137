/*
 * Stateless text checks and edits; FindNth counts positions from 1 and returns 0 when there is no
 * match.
 */
#pragma once

#include <QString>

namespace app {

QString StripText(const QString &text, const QString &part);
QString ReplaceText(const QString &text, const QString &oldPart, const QString &newPart);
QString LeftText(const QString &text, int n);
int FindNth(const QString &text, const QString &part, int n);
bool IsDigitText(const QString &text);
bool IsEmailText(const QString &text);

} // namespace app
