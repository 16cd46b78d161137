/*
 * Builds the web request for each of the service's account pages from the gateway settings.
 * Registration becomes a GET with the partner code in its query; the other pages become a POST
 * whose form names the user.
 */
#include "messaging/core/AccountPages.h"

#include "messaging/core/GatewaySettings.h"

namespace messaging {

namespace {

QString pathOf(AccountPage page)
{
    switch (page) {
    case AccountPage::Register: return "/monocom/htm/register/default.jsp";
    case AccountPage::Member: return "/monocom/htm/member/";
    case AccountPage::Result: return "/monocom/htm/result/";
    case AccountPage::Charge: return "/monocom/htm/charge/";
    }
    // Reached only by a value outside the enumeration; the address then has no path.
    return {};
}

} // namespace

AccountPageRequest accountPageRequest(AccountPage page, const GatewaySettings &settings,
                                      const QString &userId)
{
    AccountPageRequest request;
    request.url = QUrl(settings.webHost);
    request.url.setPath(pathOf(page));
    if (page == AccountPage::Register) {
        request.url.setQuery("code=" + QString::fromLatin1(QUrl::toPercentEncoding(settings.partnerCode)));
        return request;
    }
    // The user id is percent-encoded, so an "&" in it becomes "%26" and cannot start another form
    // field.
    request.post = true;
    // The service reads the form up to a terminating zero byte.
    request.body = "code= " + settings.partnerCode.toUtf8() + "&userid=" + QUrl::toPercentEncoding(userId) +
                   "&domain=" + settings.domain.toUtf8() + '\0';
    return request;
}

} // namespace messaging
