#include "files/TemporaryFileRegistry.h"

#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace tulve {

namespace {

enum Slot : int
{
    kFree,
    kFilling,
    kHeld
};

std::atomic<int> g_slot{kFree};
char g_path[PATH_MAX];

static_assert(std::atomic<int>::is_always_lock_free, "the flag is read in signal handlers");

extern "C" void RemoveAndReraise(int signal)
{
    TemporaryFileRegistry::RemoveRemembered();
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

} // namespace

bool TemporaryFileRegistry::Remember(const char* path) noexcept
{
    const std::size_t length = std::strlen(path);
    if (length >= sizeof g_path)
        return false;
    int expected = kFree;
    if (!g_slot.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
        return false;
    std::memcpy(g_path, path, length + 1);
    g_slot.store(kHeld, std::memory_order_release);
    return true;
}

void TemporaryFileRegistry::Forget() noexcept
{
    g_slot.store(kFree, std::memory_order_release);
}

void TemporaryFileRegistry::RemoveRemembered() noexcept
{
    // Taken, so that a second signal arriving meanwhile does not unlink twice.
    int expected = kHeld;
    if (g_slot.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
        ::unlink(g_path);
}

void TemporaryFileRegistry::RemoveOnSignals() noexcept
{
    struct sigaction action = {};
    action.sa_handler = RemoveAndReraise;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace tulve
