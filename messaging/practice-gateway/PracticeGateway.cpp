// The five functions of the gateway's C interface, answered from the practice
// configuration instead of a service: every accepted batch is written to the
// record file, and its result called back from the worker thread.

#include "CallbackWorker.h"
#include "KoreanText.h"
#include "PracticeConfig.h"
#include "SentRecord.h"

#include "messaging/core/GatewayApi.h"

#include <mutex>
#include <type_traits>

using namespace messaging;

namespace {

// The gateway's return values and the service's result codes used here.
constexpr int32_t CarriedOut = 1;
constexpr int32_t NotAuthenticated = 2;
constexpr int32_t TransferError = 3;
constexpr int32_t OtherError = 153;
// Login outcomes leave through the result parameter while the function itself returns CarriedOut;
// the codes above are return values.
constexpr int32_t Success = 0;
constexpr int32_t UnknownUser = 16;
constexpr int32_t WrongPassword = 17;

// The state of one login. It is replaced as a whole at the next fn_x_bind, which also restarts the
// submission counts.
struct Account
{
    bool bound = false;
    std::string user;
    PracticeConfig config;
    XrResultCallback callback = nullptr;
    std::map<int, int> submissions; // per batch number, since the login
};

// Guards g_account. Calls may come from the program's threads and, out of a result callback, from
// the worker thread.
std::mutex g_mutex;
Account g_account;

// The caller must already hold g_mutex; locking it again here would deadlock. A null user id
// matches nobody.
bool boundAs(const char *userId)
{
    return g_account.bound && userId && koreanToUtf8(userId) == g_account.user;
}

void setIfGiven(int32_t *out, int32_t value)
{
    if (out)
        *out = value;
}

} // namespace

extern "C" int32_t fn_x_bind(int32_t, const char *userId, const char *password, const char *, int32_t,
                             XrResultCallback callback, int32_t, int32_t, int32_t *result)
{
    // Missing arguments are refused before the current login is touched.
    if (!userId || !password || !result)
        return OtherError;
    const std::lock_guard lock(g_mutex);
    // The old login ends here, so a wrong user or password leaves nobody bound. The settings are
    // read afresh, which is when edits to the file take effect.
    g_account = Account();
    g_account.config = readPracticeConfig(practiceConfigPath());
    if (koreanToUtf8(userId) != g_account.config.user) {
        *result = UnknownUser;
        return CarriedOut;
    }
    if (koreanToUtf8(password) != g_account.config.password) {
        *result = WrongPassword;
        return CarriedOut;
    }
    g_account.bound = true;
    g_account.user = g_account.config.user;
    g_account.callback = callback;
    *result = Success;
    return CarriedOut;
}

extern "C" int32_t fn_x_user_info(const char *userId, const char *, const char *, const char *,
                                  char *serviceNumber, char *unused, char *senderName, char *mobile,
                                  int32_t *result)
{
    const std::lock_guard lock(g_mutex);
    if (!boundAs(userId))
        return NotAuthenticated;
    const PracticeConfig &config = g_account.config;
    // Each buffer must hold XrTextBufferSize bytes, since no size is passed in; a null buffer is
    // skipped.
    fillKoreanBuffer(serviceNumber, XrTextBufferSize, config.serviceNumber);
    fillKoreanBuffer(unused, XrTextBufferSize, "");
    fillKoreanBuffer(senderName, XrTextBufferSize, config.senderName);
    fillKoreanBuffer(mobile, XrTextBufferSize, config.mobile);
    setIfGiven(result, Success);
    return CarriedOut;
}

extern "C" int32_t fn_x_money_status(const char *userId, const char *, const char *, const char *,
                                     int32_t *out1, int32_t *out2, int32_t *out3, int32_t *out4,
                                     int32_t *out5, int32_t *out6, int32_t *out7, int32_t *out8,
                                     int32_t *out9, int32_t *out10, int32_t *out11, int32_t *result)
{
    const std::lock_guard lock(g_mutex);
    if (!boundAs(userId))
        return NotAuthenticated;
    const PracticeConfig &config = g_account.config;
    // Outputs without a configured value are set to 0, so the caller does not read leftovers. Null
    // pointers are passed over.
    for (int32_t *unusedOut : {out3, out5, out6, out7, out8, out9, out10, out11})
        setIfGiven(unusedOut, 0);
    setIfGiven(out1, config.state);
    setIfGiven(out2, config.payMethod);
    setIfGiven(out4, config.balance);
    setIfGiven(result, Success);
    return CarriedOut;
}

extern "C" int32_t fn_x_submit_2(int32_t kind, int32_t, int32_t, const char *userId, const char *,
                                 const char *, const char *, int32_t batchNumber, const char *subject,
                                 const char *reservation, const char *replyNumber, int32_t answerCount,
                                 int32_t recipientCount, const char *recipients, const char *smsText,
                                 const char *voiceText, int32_t, const char *)
{
    const std::lock_guard lock(g_mutex);
    if (!boundAs(userId))
        return NotAuthenticated;
    // Checked before the submission is counted, so a malformed call does not use up a configured
    // refusal.
    if ((kind != 1 && kind != 2) || !subject || !reservation || !replyNumber || !recipients || !smsText ||
        !voiceText)
        return OtherError;
    const PracticeConfig &config = g_account.config;
    // Refused submissions count too. With refuse=2x4, submissions 1 to 4 of batch 2 return
    // TransferError and the fifth passes. SendRun, starting from no earlier refusals, gives a
    // batch up at the fourth, so it would get batch 2 through with 2x3 but skip it with 2x4.
    const int submission = ++g_account.submissions[batchNumber];
    if (const auto refused = config.refusals.find(batchNumber);
        refused != config.refusals.end() && submission <= refused->second)
        return TransferError;

    const SentBatch sent{batchNumber,
                         kind == 1 ? "SMS" : "TTS",
                         koreanToUtf8(reservation),
                         koreanToUtf8(replyNumber),
                         koreanToUtf8(subject),
                         answerCount,
                         recipientCount,
                         koreanToUtf8(recipients),
                         koreanToUtf8(smsText),
                         koreanToUtf8(voiceText)};
    // A batch that is not on record was not sent, whatever else happened.
    if (!appendSentBatch(config.record, sent))
        return TransferError;
    // Without a callback the batch is still recorded and accepted, but no result follows.
    if (g_account.callback) {
        // A configured failure shows only in the later result; the submission itself is accepted
        // and on record.
        const auto failure = config.failures.find(batchNumber);
        const int32_t serviceResult = failure == config.failures.end() ? Success : failure->second;
        // Only queues the result, so holding g_mutex here does not block the callback from calling
        // the gateway: it runs on the worker thread with the worker's own lock released. The
        // charge is recipients times price, 3 x 20 = 60, and is passed for failed batches as well.
        callbackWorker().schedule(std::chrono::milliseconds(config.delayMs), g_account.callback,
                                  serviceResult, batchNumber, recipientCount * config.price);
    }
    return CarriedOut;
}

extern "C" int32_t fn_x_unbind(const char *, const char *)
{
    const std::lock_guard lock(g_mutex);
    // Queued results carry their own copy of the callback pointer and still arrive after this, so
    // the callback must remain callable after logging out.
    g_account.bound = false;
    return CarriedOut;
}

// C linkage keeps parameter types out of the exported names, so a signature that drifted from the
// function types in GatewayApi.h would still be found by name. These checks stop the build
// instead.
static_assert(std::is_same_v<decltype(&fn_x_bind), XrBindFunction>);
static_assert(std::is_same_v<decltype(&fn_x_user_info), XrUserInfoFunction>);
static_assert(std::is_same_v<decltype(&fn_x_money_status), XrMoneyStatusFunction>);
static_assert(std::is_same_v<decltype(&fn_x_submit_2), XrSubmitFunction>);
static_assert(std::is_same_v<decltype(&fn_x_unbind), XrUnbindFunction>);
