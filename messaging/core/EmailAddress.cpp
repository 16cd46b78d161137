/*
 * Decides whether an address may be used for mailing, by its form alone and without asking any
 * server.
 */
#include "messaging/core/MailCampaign.h"

using namespace app;

namespace messaging {

namespace {

bool onlyAddressCharacters(QStringView part)
{
    for (const QChar c : part) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '-' || c == '.' || c == '_';
        if (!allowed)
            return false;
    }
    return true;
}

} // namespace

bool isWellFormedEmail(const QString &address)
{
    const qsizetype at = address.indexOf('@');
    if (at < 0 || address.contains(".."))
        return false;
    const QStringView name = QStringView(address).left(at);
    const QStringView domain = QStringView(address).mid(at + 1);
    // A name is needed: "@club.com" reaches nobody.
    if (name.isEmpty() || domain.size() <= 3 || !domain.contains('.'))
        return false;
    // The size test above makes the index valid. A one-letter ending fails here: in "club.c" the
    // last character but one is the dot.
    if (domain.startsWith('.') || domain.endsWith('.') || domain[domain.size() - 2] == '.')
        return false;
    // The split was at the first "@", so a second one lands in the domain and is refused here.
    return onlyAddressCharacters(name) && onlyAddressCharacters(domain);
}

} // namespace messaging
