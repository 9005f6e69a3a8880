/*
 * Runs a piece of work at most once on a thread of its own; Start launches it, WaitFor waits for a
 * limited time, and Wait joins the thread and rethrows what the work threw.
 */
#include "session/BackgroundStep.h"

#include <utility>

namespace tulve {

BackgroundStep::BackgroundStep(Work work) : m_work(std::move(work)) {}

// The thread uses this object's members, so it must end before they go.
BackgroundStep::~BackgroundStep()
{
    Join();
}

void BackgroundStep::Start()
{
    if (m_started)
        return;
    m_started = true;
    m_thread = std::thread([this] {
        std::exception_ptr error;
        try {
            m_work(*this);
        } catch (...) {
            error = std::current_exception();
        }
        {
            const std::lock_guard lock(m_mutex);
            // Stored under the lock before the flag, so whoever sees the step finished also finds
            // its error.
            m_error = error;
            m_finished.store(true);
        }
        m_ended.notify_all();
    });
}

bool BackgroundStep::WaitFor(std::chrono::milliseconds timeout)
{
    if (!m_started)
        return false;
    std::unique_lock lock(m_mutex);
    return m_ended.wait_for(lock, timeout, [this] { return m_finished.load(); });
}

void BackgroundStep::Join() noexcept
{
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundStep::Wait()
{
    Start();
    Join();
    std::exception_ptr error;
    {
        const std::lock_guard lock(m_mutex);
        // Taken out, so a second Wait does not throw again.
        error = std::exchange(m_error, nullptr);
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace tulve
