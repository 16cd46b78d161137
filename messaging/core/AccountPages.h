#pragma once

#include <QByteArray>
#include <QUrl>

namespace messaging {

struct GatewaySettings;

// The service's account pages the message window opens in its browser.
enum class AccountPage
{
    Register, // "신규 가입": a GET with the partner code
    Member,   // "개인정보 변경"
    Result,   // "전송 결과 확인"
    Charge    // "이용 요금 조회"
};

struct AccountPageRequest
{
    QUrl url;
    bool post = false;
    QByteArray body; // a POST's form, the user id URL-encoded
};

AccountPageRequest accountPageRequest(AccountPage page, const GatewaySettings &settings,
                                      const QString &userId);

} // namespace messaging
