#pragma once

// The messaging gateway's C interface, as the gateway library exports it and
// as the practice gateway built with this program honours it. Texts are
// zero-terminated byte strings in the Korean code page (CP949); "out"
// arguments point to memory the library fills. No Qt here: the practice
// gateway links none.

#include <cstdint>

extern "C" {

// A batch's result: argument 4 is the service result code (0 = delivered),
// 5 the batch number given to fn_x_submit_2, 7 the charge; the others are
// not used. Returns 1.
typedef int32_t (*XrResultCallback)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);

// Log in. Returns 1 when the call was carried out, the service's answer then
// in *result; any other value is a gateway error code.
typedef int32_t (*XrBindFunction)(int32_t one, const char *userId, const char *password, const char *domain,
                                  int32_t one2, XrResultCallback callback, int32_t zero, int32_t zero2,
                                  int32_t *result);

// Account information; serviceNumber, unused, senderName and mobile are
// buffers of XrTextBufferSize bytes.
typedef int32_t (*XrUserInfoFunction)(const char *userId, const char *domain, const char *clientNumber,
                                      const char *clientAddress, char *serviceNumber, char *unused,
                                      char *senderName, char *mobile, int32_t *result);

// Payment state: out1 must be 2, out2 is the payment method, out4 the balance.
typedef int32_t (*XrMoneyStatusFunction)(const char *userId, const char *domain, const char *serviceNumber,
                                         const char *clientAddress, int32_t *out1, int32_t *out2,
                                         int32_t *out3, int32_t *out4, int32_t *out5, int32_t *out6,
                                         int32_t *out7, int32_t *out8, int32_t *out9, int32_t *out10,
                                         int32_t *out11, int32_t *result);

// Submit one batch. Returns 1 when accepted; other values are gateway error codes.
typedef int32_t (*XrSubmitFunction)(int32_t kind, int32_t one, int32_t one2, const char *userId,
                                    const char *domain, const char *clientNumber, const char *clientAddress,
                                    int32_t batchNumber, const char *subject, const char *reservation,
                                    const char *replyNumber, int32_t answerCount, int32_t recipientCount,
                                    const char *recipients, const char *smsText, const char *voiceText,
                                    int32_t zero, const char *empty);

// Log out; the return value is not used.
typedef int32_t (*XrUnbindFunction)(const char *userId, const char *password);

} // extern "C"

constexpr int XrTextBufferSize = 32;
constexpr const char *XrBindName = "fn_x_bind";
constexpr const char *XrUserInfoName = "fn_x_user_info";
constexpr const char *XrMoneyStatusName = "fn_x_money_status";
constexpr const char *XrSubmitName = "fn_x_submit_2";
constexpr const char *XrUnbindName = "fn_x_unbind";
