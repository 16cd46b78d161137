#pragma once

#include "messaging/core/GatewayApi.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace messaging {

// The practice gateway's own thread that calls the results back, each after
// its delay, in the order they fall due. Logging out does not cancel them;
// unloading the library drops those not yet due and joins the thread.
class CallbackWorker
{
public:
    CallbackWorker();
    ~CallbackWorker();
    CallbackWorker(const CallbackWorker &) = delete;
    CallbackWorker &operator=(const CallbackWorker &) = delete;

    void schedule(std::chrono::milliseconds delay, XrResultCallback callback, int32_t serviceResult,
                  int32_t batchNumber, int32_t charge);

private:
    struct Result
    {
        XrResultCallback callback = nullptr;
        int32_t serviceResult = 0;
        int32_t batchNumber = 0;
        int32_t charge = 0;
    };
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Equal times keep the order they were scheduled in.
    std::multimap<std::chrono::steady_clock::time_point, Result> m_due;
    bool m_stopping = false;
    std::thread m_thread;
};

// The one worker, started at the first result and joined when the library is unloaded.
CallbackWorker &callbackWorker();

} // namespace messaging
