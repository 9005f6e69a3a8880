#pragma once

#include <filesystem>

namespace tulve {

// Remembers the temporary file of the save in progress, so that a program
// ended by a signal mid-save can remove it rather than leave a hidden copy of
// the data (which may be large) beside the file. One save at a time is
// remembered; a save that starts while another is remembered is not, and
// removes its file on every other path as before.
//
// Remember and Forget are called by the writer around the file's life;
// RemoveRemembered is async-signal-safe (a lock-free flag, a fixed buffer and
// the system's unlink) and may be called from a signal handler. RemoveOnSignals installs
// handlers for SIGINT, SIGTERM and SIGHUP (where the system has it) that remove the file and then
// end the program by the same signal with its default action, so that the caller still sees how the
// program ended.
class TemporaryFileRegistry
{
public:
    // Returns whether `path` was remembered (false: too long, or the slot is
    // taken); only a caller that got true may Forget.
    static bool Remember(const std::filesystem::path::value_type* path) noexcept;
    static void Forget() noexcept;
    static void RemoveRemembered() noexcept;
    static void RemoveOnSignals() noexcept;
};

} // namespace tulve
