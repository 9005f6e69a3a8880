/*
 * Wraps a Windows process HANDLE so that copies share it and the last one to go closes it. Waiting
 * and reading the exit code use that shared handle, and an empty object answers with false, 0,
 * Failed or nothing instead of calling Windows.
 */
#include "launcher/ProcessHandle.h"

#include <windows.h>
#include <algorithm>

namespace tulve {

struct ProcessHandle::State
{
    explicit State(HANDLE process) : Process(process) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { CloseHandle(Process); }

    const HANDLE Process;
};

ProcessHandle ProcessHandle::Adopt(void* process)
{
    ProcessHandle handle;
    // Null makes no State, so CloseHandle is never called on it.
    if (process != nullptr)
        handle.m_state = std::make_shared<State>(static_cast<HANDLE>(process));
    return handle;
}

long ProcessHandle::Pid() const noexcept
{
    return m_state ? static_cast<long>(GetProcessId(m_state->Process)) : 0;
}

bool ProcessHandle::Wait() const
{
    return m_state && WaitForSingleObject(m_state->Process, INFINITE) == WAIT_OBJECT_0;
}

ProcessHandle::WaitResult ProcessHandle::WaitFor(std::chrono::milliseconds timeout) const
{
    if (!m_state)
        return WaitResult::Failed;
    // INFINITE is a DWORD too; a longer timeout than it is no timeout at all.
    const auto milliseconds = static_cast<DWORD>(std::clamp<std::chrono::milliseconds::rep>(
        timeout.count(), 0, static_cast<std::chrono::milliseconds::rep>(INFINITE - 1)));
    // Negative timeouts have become 0, a plain poll, and the longest wait is INFINITE - 1
    // milliseconds, about 49.7 days.
    switch (WaitForSingleObject(m_state->Process, milliseconds)) {
    case WAIT_OBJECT_0:
        return WaitResult::Ended;
    case WAIT_TIMEOUT:
        return WaitResult::TimedOut;
    default:
        return WaitResult::Failed;
    }
}

std::optional<int> ProcessHandle::ExitStatus() const
{
    // STILL_ACTIVE (259) is also a valid exit code, so the end is asked first.
    if (!m_state || WaitForSingleObject(m_state->Process, 0) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(m_state->Process, &code))
        return std::nullopt;
    // Codes above the int range turn negative: 0xC0000005 becomes -1073741819.
    return static_cast<int>(code);
}

} // namespace tulve
