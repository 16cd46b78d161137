/*
 * Wraps the messaging library's C functions in a Qt object. load resolves the functions at run
 * time, and the calls convert texts to the Korean code page, pass them on and copy the filled
 * buffers back into Qt types. Results for submitted batches come later by another path: the
 * library calls relayResult, the process-wide ResultRelay picks the newest Gateway, and a queued
 * call emits batchResult on that object's thread. Without a loaded library the calls do nothing
 * and report NotLoaded where they return a value.
 */
#include "messaging/core/Gateway.h"

#include "messaging/core/GatewayApi.h"
#include "messaging/core/KoreanBytes.h"

#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <memory>
#include <utility>

namespace messaging {

// Held complete or not at all: load hands the set over only after all the functions are found, so
// a non-null m_functions means each pointer in it can be called.
struct Gateway::Functions
{
    XrBindFunction bind = nullptr;
    XrUserInfoFunction userInfo = nullptr;
    XrMoneyStatusFunction moneyStatus = nullptr;
    XrSubmitFunction submit = nullptr;
    XrUnbindFunction unbind = nullptr;
};

namespace {

// What a call returns when no library is loaded ("알수 없는 에러(F)"), and
// the service result a library that fills nothing leaves ("(XR)알수 없는 에러").
constexpr int NotLoaded = 0;
constexpr int32_t NoResult = -1;

// The callback carries no user argument, so every result goes to the newest
// live Gateway. A Gateway being destroyed waits on the mutex, and Qt drops the
// results still queued for it, so a destroyed one is never reached.
class ResultRelay
{
public:
    void add(Gateway *gateway)
    {
        const QMutexLocker lock(&m_mutex);
        m_gateways.append(gateway);
    }
    void remove(Gateway *gateway)
    {
        const QMutexLocker lock(&m_mutex);
        m_gateways.removeOne(gateway);
    }
    // The lock is held until the call is queued, so remove cannot finish between choosing the
    // Gateway and using it. With A constructed before B, results go to B; once B is destroyed they
    // go to A again, and with neither alive they are dropped.
    void forward(int serviceResult, int batchNumber, int charge)
    {
        const QMutexLocker lock(&m_mutex);
        if (m_gateways.isEmpty())
            return;
        Gateway *gateway = m_gateways.last();
        QMetaObject::invokeMethod(
            gateway, [=] { emit gateway->batchResult(serviceResult, batchNumber, charge); },
            Qt::QueuedConnection);
    }

private:
    QMutex m_mutex;
    QList<Gateway *> m_gateways;
};

ResultRelay &relay()
{
    // Never destroyed: the library's thread may still call back while the program ends.
    static auto *relay = new ResultRelay;
    return *relay;
}

// A plain function, because the C interface takes no object. It picks out arguments 4, 5 and 7 and
// only queues them, so the library's thread never runs the receivers of batchResult.
int32_t relayResult(int32_t, int32_t, int32_t, int32_t serviceResult, int32_t batchNumber, int32_t,
                    int32_t charge, int32_t)
{
    relay().forward(serviceResult, batchNumber, charge);
    return 1;
}

// The library's texts are in the Korean code page.
QByteArray korean(const QString &text)
{
    return toKoreanBytes(text);
}

QString fromKorean(const char *buffer)
{
    // The length is bounded by the buffer size, so a text that fills all 32 bytes without a
    // terminating zero is read no further than the buffer's end.
    return fromKoreanBytes(QByteArrayView(buffer, qstrnlen(buffer, XrTextBufferSize)));
}

// The cast takes its type from the pointer passed in. The symbol lookup knows names only, so the
// typedefs in GatewayApi.h have to match what the library exports.
template <class Function> bool resolve(QLibrary &library, const char *name, Function *function)
{
    *function = reinterpret_cast<Function>(library.resolve(name));
    return *function != nullptr;
}

} // namespace

Gateway::Gateway(QObject *parent) : QObject(parent)
{
    relay().add(this);
}

Gateway::~Gateway()
{
    relay().remove(this);
    delete m_functions;
    // The library stays loaded: its thread may still be calling back.
}

// Checks the file, loads it and resolves the functions, and replaces m_functions only as the last
// step. A failure at any point therefore leaves the functions of an earlier load in use.
bool Gateway::load(const QString &path, QString *error)
{
    // An absolute path keeps the system loader from searching its own folders for a bare file
    // name, and lets the message show exactly where the file was expected.
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString notInstalled = "메세지 전송 모듈이 설치되어 있지 않습니다.\r찾은 위치 : " + file;
    const auto fail = [&](const QString &detail) {
        *error = detail.isEmpty() ? notInstalled : notInstalled + '\r' + detail;
        return false;
    };
    if (!QFileInfo(file).isFile())
        return fail({});
    m_library.setFileName(file);
    // The hint has to be set before load. It keeps the code mapped for a library thread that is
    // still running when this object is gone.
    m_library.setLoadHints(QLibrary::PreventUnloadHint);
    if (!m_library.load())
        return fail(m_library.errorString());

    auto functions = std::make_unique<Functions>();
    // All the lookups run while the list is being built; the loop then names the first function
    // not found. The unique_ptr frees the partly filled set on that return.
    for (const auto &[name, found] :
         {std::pair{XrBindName, resolve(m_library, XrBindName, &functions->bind)},
          std::pair{XrUserInfoName, resolve(m_library, XrUserInfoName, &functions->userInfo)},
          std::pair{XrMoneyStatusName, resolve(m_library, XrMoneyStatusName, &functions->moneyStatus)},
          std::pair{XrSubmitName, resolve(m_library, XrSubmitName, &functions->submit)},
          std::pair{XrUnbindName, resolve(m_library, XrUnbindName, &functions->unbind)}}) {
        if (!found)
            return fail(QString("없는 함수 : ") + name);
    }
    delete m_functions;
    m_functions = functions.release();
    return true;
}

bool Gateway::isLoaded() const
{
    return m_functions != nullptr;
}

// The encoded byte arrays are temporaries that live until the whole call expression ends, so their
// pointers hold for the duration of the call but not after it. Without a library the function
// returns 0 and *serviceResult becomes -1.
int Gateway::bind(const QString &userId, const QString &password, const QString &domain, int *serviceResult)
{
    int32_t result = NoResult;
    const int returned = m_functions
                             ? m_functions->bind(1, korean(userId).constData(), korean(password).constData(),
                                                 korean(domain).constData(), 1, &relayResult, 0, 0, &result)
                             : NotLoaded;
    *serviceResult = result;
    return returned;
}

int Gateway::userInfo(const QString &userId, const QString &domain, const QString &clientNumber,
                      const QString &clientAddress, UserInfo *info, int *serviceResult)
{
    int32_t result = NoResult;
    // Zeroed buffers read back as empty strings when the library leaves them untouched, so info is
    // overwritten in every case, even after a failed call.
    char serviceNumber[XrTextBufferSize] = {};
    char unused[XrTextBufferSize] = {};
    char senderName[XrTextBufferSize] = {};
    char mobile[XrTextBufferSize] = {};
    const int returned =
        m_functions
            ? m_functions->userInfo(korean(userId).constData(), korean(domain).constData(),
                                    korean(clientNumber).constData(), korean(clientAddress).constData(),
                                    serviceNumber, unused, senderName, mobile, &result)
            : NotLoaded;
    *serviceResult = result;
    info->serviceNumber = fromKorean(serviceNumber);
    info->senderName = fromKorean(senderName);
    info->mobile = fromKorean(mobile);
    return returned;
}

int Gateway::moneyStatus(const QString &userId, const QString &domain, const QString &serviceNumber,
                         const QString &clientAddress, MoneyStatus *status, int *serviceResult)
{
    int32_t result = NoResult;
    // The zeroes make an unanswered request look unpaid: state stays 0, while sending needs 2.
    int32_t out[11] = {};
    const int returned =
        m_functions
            ? m_functions->moneyStatus(korean(userId).constData(), korean(domain).constData(),
                                       korean(serviceNumber).constData(), korean(clientAddress).constData(),
                                       &out[0], &out[1], &out[2], &out[3], &out[4], &out[5], &out[6], &out[7],
                                       &out[8], &out[9], &out[10], &result)
            : NotLoaded;
    *serviceResult = result;
    // The interface counts its out arguments from 1, so out1, out2 and out4 are the elements 0, 1
    // and 3 here. The others must still be passed, as the library is given an address for each.
    status->state = out[0];
    status->payMethod = out[1];
    status->balance = out[3];
    return returned;
}

// The return value tells only whether the batch was accepted. Its outcome arrives later through
// batchResult, where the batch number given here tells the caller which submission it belongs to.
int Gateway::submit(const Submission &submission)
{
    if (!m_functions)
        return NotLoaded;
    const Submission &s = submission;
    return m_functions->submit(
        int32_t(s.kind), 1, 1, korean(s.userId).constData(), korean(s.domain).constData(),
        korean(s.clientNumber).constData(), korean(s.clientAddress).constData(), s.batchNumber,
        korean(s.subject).constData(), korean(s.reservation).constData(), korean(s.replyNumber).constData(),
        s.answerCount, s.recipientCount, korean(s.recipients).constData(), korean(s.smsText).constData(),
        korean(s.voiceText).constData(), 0, "");
}

void Gateway::unbind(const QString &userId, const QString &password)
{
    if (m_functions)
        m_functions->unbind(korean(userId).constData(), korean(password).constData());
}

} // namespace messaging
