#pragma once

#include <functional>
#include <thread>

#include "launcher/ProcessHandle.h"

namespace tulve {

// Hands a function to the user-interface thread, to be run there later; the
// window supplies it (for Qt, a queued call on the application object). It
// may be called from any thread and must not run the function at once.
using PostToMainThread = std::function<void(std::function<void()>)>;

// A worker thread that waits for one process to end. When Execute returns, the
// attached event is posted to the user-interface thread; a thread set to free
// itself then deletes itself, otherwise its owner deletes it, which waits for
// the thread to finish.
//
// The thread touches nothing but its own copy of the process handle.
class TWaitThread
{
public:
    explicit TWaitThread(ProcessHandle process);
    virtual ~TWaitThread();
    TWaitThread(const TWaitThread&) = delete;
    TWaitThread& operator=(const TWaitThread&) = delete;

    // Set before Start: a thread that frees itself must be made with new and
    // is never touched by its maker once started.
    void SetFreeOnTerminate(bool free) noexcept { m_freeOnTerminate = free; }
    // The event to call on the user-interface thread once the wait has ended.
    void SetOnTerminate(std::function<void()> event, PostToMainThread post);

    // Begins to run Execute on a thread of its own. Throws std::system_error
    // when no thread can be made; the object is then still the caller's.
    void Start();

    // Waits, without a time limit, until the process has ended.
    virtual void Execute();

private:
    void Run();

    ProcessHandle m_process;
    bool m_freeOnTerminate = false;
    std::function<void()> m_event;
    PostToMainThread m_post;
    std::thread m_thread;
};

} // namespace tulve
