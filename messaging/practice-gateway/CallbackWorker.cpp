/*
 * Delivers delayed results from a background thread. Callers queue a result under its due time,
 * and the thread sleeps until the earliest one is due, takes it out and calls back with the mutex
 * released. The mutex guards both queue and stop flag.
 */
#include "CallbackWorker.h"

namespace messaging {

CallbackWorker::CallbackWorker() : m_thread(&CallbackWorker::run, this) {}

CallbackWorker::~CallbackWorker()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // Waits for a callback already in progress, so the worker must not be destroyed from within
    // one.
    m_thread.join();
}

void CallbackWorker::schedule(std::chrono::milliseconds delay, XrResultCallback callback,
                              int32_t serviceResult, int32_t batchNumber, int32_t charge)
{
    {
        const std::lock_guard lock(m_mutex);
        m_due.emplace(std::chrono::steady_clock::now() + delay,
                      Result{callback, serviceResult, batchNumber, charge});
    }
    // The new result may be due before the one being waited for, so the thread has to look again.
    m_wake.notify_all();
}

void CallbackWorker::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_due.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const auto next = m_due.begin();
        if (std::chrono::steady_clock::now() < next->first) {
            m_wake.wait_until(lock, next->first);
            continue;
        }
        const Result result = next->second;
        m_due.erase(next);
        // The caller's callback may call the gateway again.
        lock.unlock();
        result.callback(0, 0, 0, result.serviceResult, result.batchNumber, 0, result.charge, 0);
        lock.lock();
    }
}

CallbackWorker &callbackWorker()
{
    static CallbackWorker worker;
    return worker;
}

} // namespace messaging
