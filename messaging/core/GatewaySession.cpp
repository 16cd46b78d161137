/*
 * Carries out the connect sequence on a Gateway and translates its numeric codes into texts for
 * the user. connectAccount logs in, reads the account, then checks the payment state, each step
 * needing the one before. Two codes are kept apart throughout: the return value says whether the
 * call was carried out, with 1 as success, and the service result says what the service answered,
 * with 0 as success.
 */
#include "messaging/core/GatewaySession.h"

#include "messaging/core/Gateway.h"
#include "messaging/core/GatewaySettings.h"

#include <QHash>

namespace messaging {

namespace {
constexpr int CarriedOut = 1;
constexpr int Success = 0;
} // namespace

ConnectOutcome connectAccount(Gateway &gateway, const GatewaySettings &settings, const QString &userId,
                              const QString &password)
{
    // Starts as "not connected, not allowed", so every early return below reports just the steps
    // that were reached.
    ConnectOutcome outcome;
    int result = 0;
    const int bound = gateway.bind(userId, password, settings.domain, &result);
    if (bound != CarriedOut) {
        outcome.message = "로그인 : " + gatewayResultText(bound);
        outcome.log << outcome.message;
        return outcome;
    }
    const QString loginLine = "로그인   : " + serviceResultText(result);
    outcome.log << loginLine;
    // A refused login ends here with its reason in the log only; message stays empty.
    if (result != Success)
        return outcome;
    // From here on the login stands: a failure in a later step leaves connected true and
    // sendAllowed false.
    outcome.connected = true;

    Gateway::UserInfo info;
    if (gateway.userInfo(userId, settings.domain, settings.clientNumber, ClientAddress, &info, &result) !=
        CarriedOut) {
        outcome.log << loginLine;
        return outcome;
    }
    if (result == Success)
        outcome.log << "  크로샷번호   = " + info.serviceNumber << "  발송용이름   = " + info.senderName
                    << "  핸드폰번호   = " + info.mobile;
    outcome.serviceNumber = info.serviceNumber;

    Gateway::MoneyStatus money;
    if (gateway.moneyStatus(userId, settings.domain, info.serviceNumber, ClientAddress, &money, &result) !=
        CarriedOut) {
        outcome.log << loginLine;
        return outcome;
    }
    if (result != Success)
        return outcome;
    outcome.log << "  크로샷번호   = " + info.serviceNumber
                << "  결제방법      = " + QString::number(money.payMethod)
                << "  현재잔액      = " + QString::number(money.balance);

    const bool billedWithPhone = money.payMethod == 23 || money.payMethod == 24 || money.payMethod == 25;
    // Both conditions count: state 2 with method 24 allows sending, while state 2 with method 1,
    // or state 0 with method 24, gives the message below.
    outcome.sendAllowed = money.state == 2 && billedWithPhone;
    if (!outcome.sendAllowed)
        outcome.message = "전화요금 합산 청구 등록 후 이용하세요";
    return outcome;
}

QString gatewayResultText(int code)
{
    static const QHash<int, QString> texts = {
        {1, "성공(F)"},
        {2, "크로샷에 인증 실패(F)"},
        {3, "크로샷 데이타 전송 에러(F)"},
        {4, "아직 지원되지 않는 함수(F)"},
        {5, "크로샷에 접속 에러(F)"},
        {6, "크로샷 응답 없음(F)"},
        {7, "FTP/HTTP 전송 에러(F)"},
        {8, "착신자수 초과(F)"},
        {9, "첨부파일 갯수 초과(F)"},
        {16, "첨부파일 없음(F)"},
        {153, "기타 에러(F)"},
    };
    // Covers codes outside the table, among them the 0 a Gateway returns when no library is
    // loaded.
    return texts.value(code, "알수 없는 에러(F)");
}

QString serviceResultText(int code)
{
    static const QHash<int, QString> texts = {
        {0, "(XR)성공"},
        {1, "(XR)잘못된 메시지 종류"},
        {2, "(XR)크로샷 미가입자"},
        {3, "(XR)데이타 길이 오류"},
        {4, "(XR)첨부파일 없음, FTP 실패"},
        {5, "(XR)메시지 큐 FULL"},
        {6, "(XR)데이타 오류 혹은 일반적인 실패"},
        {7, "(XR)크로샷 머니 부족"},
        {8, "(XR)크로샷 프로 가입자가 아님"},
        {16, "(XR)등록안된 ID(BIND)"},
        {17, "(XR)잘못된 비밀번호(BIND)"},
        {18, "(XR)TTS 변환 실패"},
        {19, "(XR)TTF 변환 실패"},
        {20, "(XR)이미 등록되어 있는 가입자"},
    };
    // Also the text for -1, the value left when the library fills in no result.
    return texts.value(code, "(XR)알수 없는 에러");
}

} // namespace messaging
