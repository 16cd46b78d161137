/*
 * Plain text helpers without shared state; replacing and searching go left to right over matches
 * that do not overlap.
 */
#include "app/core/TextRules.h"

#include <QRegularExpression>

namespace app {

QString StripText(const QString &text, const QString &part)
{
    return ReplaceText(text, part, QString());
}

QString ReplaceText(const QString &text, const QString &oldPart, const QString &newPart)
{
    // An empty oldPart would match everywhere without moving i forward.
    if (oldPart.isEmpty())
        return text;
    QString result;
    // The result is not searched again: removing "ab" from "aabb" leaves "ab".
    for (int i = 0; i < text.size();) {
        if (QStringView(text).mid(i).startsWith(oldPart)) {
            result += newPart;
            i += oldPart.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

QString LeftText(const QString &text, int n)
{
    // All or nothing: asking for three characters of a two-character text gives an empty result.
    if (n < 1 || text.size() < n)
        return {};
    return text.left(n);
}

int FindNth(const QString &text, const QString &part, int n)
{
    if (n < 1 || part.isEmpty())
        return 0;
    int found = 0;
    // Looking for the second "aa" in "aaaa" gives 3, a position counted from 1.
    for (int i = 0; i < text.size();) {
        if (QStringView(text).mid(i).startsWith(part)) {
            if (++found == n)
                return i + 1;
            i += part.size();
        } else {
            ++i;
        }
    }
    return 0;
}

bool IsDigitText(const QString &text)
{
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

bool IsEmailText(const QString &text)
{
    const int at = text.indexOf('@');
    if (at < 0 || text.contains(".."))
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    static const QRegularExpression allowed("^[A-Za-z0-9_.\\-]*$");
    // The last label needs two characters: b.co passes, bb.c does not.
    if (domain.size() < 4 || !domain.contains('.') || domain.startsWith('.') || domain.right(2).contains('.'))
        return false;
    // A second @ ends up in domain and fails the pattern.
    return allowed.match(local).hasMatch() && allowed.match(domain).hasMatch();
}

} // namespace app
