/*
 * Remembers the path of one temporary file so that a signal that ends the program can still remove
 * it. The path lies in a fixed buffer, since a signal handler must not allocate, and an atomic
 * slot state guards it: Remember fills it, Forget releases it, RemoveRemembered claims it.
 */
#include "files/TemporaryFileRegistry.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <cwchar>

#include "files/PlatformFiles.h"

namespace tulve {

namespace {

// A signal during kFilling removes nothing, as the path may be incomplete.
enum Slot : int
{
    kFree,
    kFilling,
    kHeld
};

using PathChar = std::filesystem::path::value_type;

std::atomic<int> g_slot{kFree};
#ifdef _WIN32
constexpr std::size_t kLongestPath = 32768; // an extended-length path
#else
constexpr std::size_t kLongestPath = PATH_MAX;
#endif
PathChar g_path[kLongestPath];

[[maybe_unused]] std::size_t Length(const char* path)
{
    return std::strlen(path);
}
[[maybe_unused]] std::size_t Length(const wchar_t* path)
{
    return std::wcslen(path);
}

static_assert(std::atomic<int>::is_always_lock_free, "the flag is read in signal handlers");

extern "C" void RemoveAndReraise(int signal)
{
    TemporaryFileRegistry::RemoveRemembered();
    PlatformFiles::EndBySignal(signal);
}

} // namespace

bool TemporaryFileRegistry::Remember(const std::filesystem::path::value_type* path) noexcept
{
    const std::size_t length = Length(path);
    // Equal length is refused too, because the terminating null needs a place.
    if (length >= std::size(g_path))
        return false;
    int expected = kFree;
    // Fails while another path is held; the caller's file is then not covered.
    if (!g_slot.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
        return false;
    std::memcpy(g_path, path, (length + 1) * sizeof(PathChar));
    g_slot.store(kHeld, std::memory_order_release);
    return true;
}

// Frees the slot whatever its state, so only a caller whose Remember returned true may call it.
void TemporaryFileRegistry::Forget() noexcept
{
    g_slot.store(kFree, std::memory_order_release);
}

void TemporaryFileRegistry::RemoveRemembered() noexcept
{
    // Taken, so that a second signal arriving meanwhile does not unlink twice.
    int expected = kHeld;
    if (g_slot.compare_exchange_strong(expected, kFilling, std::memory_order_acquire))
        PlatformFiles::Remove(g_path);
}

void TemporaryFileRegistry::RemoveOnSignals() noexcept
{
    PlatformFiles::CatchEndingSignals(RemoveAndReraise);
}

} // namespace tulve
