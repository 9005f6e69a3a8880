#include "launcher/ProcessHandle.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>

namespace tulve {

namespace {

// How one call of waitid ended.
enum class Poll
{
    Running,
    Ended,
    Failed
};

Poll PollChild(pid_t pid, bool block, int& status)
{
    siginfo_t info{};
    int flags = WEXITED | WNOWAIT;
    if (!block)
        flags |= WNOHANG;
    for (;;) {
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(pid), &info, flags) == 0)
            break;
        if (errno != EINTR)
            return Poll::Failed;
    }
    if (info.si_pid == 0)
        return Poll::Running;
    status = info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
    return Poll::Ended;
}

void Reap(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

struct ProcessHandle::State
{
    explicit State(pid_t id) : Pid(id) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    ~State()
    {
        if (Check() != Poll::Running) {
            Reap(Pid);
            return;
        }
        // Still running: a waiting thread reaps it once it ends.
        try {
            std::thread([pid = Pid] { Reap(pid); }).detach();
        } catch (...) {
            // Without a thread the child stays a zombie until TULVE ends;
            // that is better than blocking the caller here.
        }
    }

    // Looks without blocking whether the process has ended.
    Poll Check()
    {
        std::lock_guard lock(Mutex);
        if (Status)
            return Poll::Ended;
        int status = 0;
        const Poll poll = PollChild(Pid, false, status);
        if (poll == Poll::Ended)
            Status = status;
        return poll;
    }

    const pid_t Pid;
    std::mutex Mutex;
    std::optional<int> Status;
};

ProcessHandle ProcessHandle::Adopt(long pid)
{
    ProcessHandle handle;
    handle.m_state = std::make_shared<State>(static_cast<pid_t>(pid));
    return handle;
}

long ProcessHandle::Pid() const noexcept
{
    return m_state ? static_cast<long>(m_state->Pid) : 0;
}

bool ProcessHandle::Wait() const
{
    if (!m_state)
        return false;
    if (const Poll poll = m_state->Check(); poll != Poll::Running)
        return poll == Poll::Ended;
    // Blocks without the lock, so other copies may poll meanwhile.
    int status = 0;
    if (PollChild(m_state->Pid, true, status) != Poll::Ended)
        return false;
    std::lock_guard lock(m_state->Mutex);
    m_state->Status = status;
    return true;
}

ProcessHandle::WaitResult ProcessHandle::WaitFor(std::chrono::milliseconds timeout) const
{
    if (!m_state)
        return WaitResult::Failed;
    // POSIX has no timed wait for a child; short naps keep the overshoot
    // below a few milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        switch (m_state->Check()) {
        case Poll::Ended:
            return WaitResult::Ended;
        case Poll::Failed:
            return WaitResult::Failed;
        case Poll::Running:
            break;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return WaitResult::TimedOut;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            deadline - now, std::chrono::milliseconds(2)));
    }
}

std::optional<int> ProcessHandle::ExitStatus() const
{
    if (!m_state || m_state->Check() != Poll::Ended)
        return std::nullopt;
    std::lock_guard lock(m_state->Mutex);
    return m_state->Status;
}

} // namespace tulve
