// The launcher's functions that are the same on every system; the system's
// own calls are in ExeTlsPosix.cpp and ExeTlsWin32.cpp.
#include "launcher/ExeTls.h"

#include <chrono>
#include <memory>
#include <stdexcept>
#include <utility>

namespace tulve {

void WaitForApp(const ProcessHandle& process, std::function<void()> event, PostToMainThread post)
{
    if (!post)
        throw std::invalid_argument("WaitForApp needs a way to reach the user-interface thread");
    auto thread = std::make_unique<TWaitThread>(process);
    thread->SetFreeOnTerminate(true);
    thread->SetOnTerminate(std::move(event), std::move(post));
    thread->Start();
    // Started, the thread owns itself.
    thread.release();
}

void WaitForApp2(const ProcessHandle& process, const MessageLoop& loop)
{
    constexpr std::chrono::milliseconds kStep{100};
    while (process.WaitFor(kStep) == ProcessHandle::WaitResult::TimedOut) {
        if (loop.ProcessMessages)
            loop.ProcessMessages();
        if (loop.Terminating && loop.Terminating())
            return;
    }
}

} // namespace tulve
