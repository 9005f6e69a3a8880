#pragma once

#include <cstddef>
#include <filesystem>

namespace tulve {

struct WriteTarget;

// The operating system's file calls that the safe writer needs, in one place,
// so that the writer's rules are written once and hold on POSIX and on
// Windows alike. Files are plain C descriptors on both (on Windows the C
// library's descriptors over a Win32 handle), paths are std::filesystem paths
// (UTF-16 at the Windows boundary), and a failure is reported as on POSIX: -1
// with the reason in errno, Windows' codes mapped to the nearest errno, so
// that the messages read the same on both systems.
class PlatformFiles
{
public:
    // What a name in a folder is, a link not followed.
    enum class Kind
    {
        Regular,
        Link,
        Folder,
        Device,
        Pipe,
        Socket,
        Other
    };
    struct Status
    {
        Kind What = Kind::Other;
        unsigned Mode = 0; // permission bits; on Windows 0444 or 0666
        unsigned Owner = 0;
        unsigned Group = 0;
        bool OwnerMayWrite = false; // POSIX: the owner's write bit; Windows: not read-only
    };

    // Creates `path` as a new, empty file open for writing: exclusively (an
    // existing name fails with EEXIST) and never through a link, even a
    // dangling one. Returns the descriptor, or -1.
    static int CreateNew(const std::filesystem::path& path);
    // Opens the existing regular file `path` for writing, or creates it,
    // never through a link and without blocking on a named pipe; emptied
    // only once it has proved to be a regular file. Returns the descriptor,
    // or -1 (EINVAL when it is not a regular file).
    static int OpenForReplacingContents(const std::filesystem::path& path);
    // Writes up to `size` bytes; returns how many, or -1 (EINTR included).
    static long Write(int descriptor, const char* data, std::size_t size);
    // Waits until the file's data is on the disk.
    static int FlushToDisk(int descriptor);
    static int Close(int descriptor);
    // Gives the new file behind `descriptor` the permissions (and, where the
    // system allows, the owner and group) of the file it is to replace.
    static int KeepAttributes(int descriptor, const WriteTarget& target);
    // Puts `from` in the place of `to` in one step: either name shows the old
    // file or the new one, never none or half of one.
    static int Replace(const std::filesystem::path& from, const std::filesystem::path& to);
    // Best effort: a rename reaches the disk only with its folder.
    static void FlushFolder(const std::filesystem::path& folder) noexcept;
    // Best effort, and safe in a signal handler.
    static void Remove(const std::filesystem::path::value_type* path) noexcept;

    // What is at `path`, a link not followed; -1 with ENOENT where nothing is.
    static int Inspect(const std::filesystem::path& path, Status& status);
    // 0 when this user may write the file at `path` (the effective user on
    // POSIX), else -1.
    static int MayWrite(const std::filesystem::path& path);
    // 0 when `path` (followed through links) is a folder; else -1 (ENOTDIR
    // for something else).
    static int IsFolder(const std::filesystem::path& path);

    // Lets `handler` see the signals that end a program from outside
    // (interrupt, termination, hang-up where the system has it), except
    // those the caller has chosen to ignore.
    static void CatchEndingSignals(void (*handler)(int)) noexcept;
    // From within such a handler: ends the program by `signal` with the
    // system's default action. Safe in a signal handler.
    static void EndBySignal(int signal) noexcept;
};

} // namespace tulve
