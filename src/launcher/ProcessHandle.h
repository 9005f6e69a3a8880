#pragma once

#include <chrono>
#include <memory>
#include <optional>

namespace tulve {

// What lets a caller wait for a started process and then release it: a
// Windows process handle, or its POSIX counterpart. Copies share one process;
// it is released when the last copy is closed or destroyed (on Windows, the
// handle is closed then).
//
// On POSIX, waiting never reaps the process (waitid with WNOWAIT), so any number of
// copies may wait, on any threads, and all learn the same exit status. The
// process is reaped when it is released: at once if it has ended, otherwise by
// a small detached thread once it ends, so that closing a handle neither
// blocks nor leaves a zombie behind. Nothing else in TULVE may reap its
// children with waitpid(-1).
class ProcessHandle
{
public:
    // How a timed wait ended: the process has ended, the time ran out, or the
    // system refused the wait (an empty handle, a process reaped elsewhere).
    enum class WaitResult
    {
        Ended,
        TimedOut,
        Failed
    };

    // An empty handle: no process.
    ProcessHandle() = default;
#ifdef _WIN32
    // Takes over `process`, a process HANDLE the caller owns; null gives an
    // empty handle.
    static ProcessHandle Adopt(void* process);
#else
    // Takes over the child `pid` that this process started and has not reaped.
    static ProcessHandle Adopt(long pid);
#endif

    explicit operator bool() const noexcept
    {
        return static_cast<bool>(m_state);
    }
    long Pid() const noexcept;

    // Waits until the process has ended. Returns false only for an empty handle
    // or when the system refuses the wait.
    bool Wait() const;
    // Waits at most `timeout`.
    WaitResult WaitFor(std::chrono::milliseconds timeout) const;
    bool HasEnded() const
    {
        return WaitFor(std::chrono::milliseconds(0)) == WaitResult::Ended;
    }
    // The exit code once the process has ended; 128 + the signal's number for
    // a process ended by a signal, as shells report it; nothing while it runs.
    std::optional<int> ExitStatus() const;

    // Releases this copy (the caller's CloseHandle).
    void Close() noexcept
    {
        m_state.reset();
    }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace tulve
