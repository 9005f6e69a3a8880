#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace tulve {

// A long part of a window command (reading or writing a large file, an
// analysis) run on a thread of its own, so the window can keep painting and
// offer Cancel while it runs (Prompts::AwaitStep).
//
// Needs: `work` touches nothing the window's thread uses meanwhile: it owns or
// shares what it reads and writes. Promises: Start runs `work` once; Finished
// turns true when it has returned or thrown; Wait joins it and rethrows what it
// threw. A cancel only raises the flag that `work` reads through
// CancelRequested; a step that ignores it runs to its end. The destructor
// waits for the thread, dropping what it threw.
class BackgroundStep
{
public:
    using Work = std::function<void(const BackgroundStep&)>;

    explicit BackgroundStep(Work work);
    ~BackgroundStep();
    BackgroundStep(const BackgroundStep&) = delete;
    BackgroundStep& operator=(const BackgroundStep&) = delete;

    // Once; later calls do nothing.
    void Start();
    void Cancel() noexcept { m_cancel.store(true); }
    bool CancelRequested() const noexcept { return m_cancel.load(); }
    bool Finished() const noexcept { return m_finished.load(); }
    // Whether the step finished within `timeout`; a step never started never does.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Joins the thread and rethrows what `work` threw. Starts a step not yet started.
    void Wait();

private:
    void Join() noexcept;

    Work m_work;
    std::thread m_thread;
    bool m_started = false;
    std::atomic<bool> m_cancel = false;
    std::atomic<bool> m_finished = false;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    std::exception_ptr m_error;
};

// Thrown by a step's work when it stopped at the user's Cancel.
class StepCancelled : public std::exception
{
public:
    const char* what() const noexcept override { return "The step was cancelled"; }
};

} // namespace tulve
