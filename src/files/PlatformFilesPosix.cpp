/*
 * Carries out the file operations with POSIX calls, which leave their reason in errno for the
 * caller. A replacement goes from a new descriptor through its attributes and data to fsync, close
 * and rename, and last to an fsync of the folder that holds the name. The signal functions work as
 * a pair: one installs a handler, the other lets that handler end the program as the signal would
 * have.
 */
#include "files/PlatformFiles.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/WriteTarget.h"

namespace tulve {

int PlatformFiles::CreateNew(const std::filesystem::path& path)
{
    // O_EXCL makes the test for an existing name and the creation one step. O_CLOEXEC keeps the
    // descriptor out of programs started meanwhile, and the umask narrows 0666.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                  0666);
}

int PlatformFiles::OpenForReplacingContents(const std::filesystem::path& path)
{
    // Not emptied on opening: a file that then proves not to be a regular one
    // (swapped in since the check) is left alone. O_NONBLOCK keeps a named
    // pipe from blocking the open.
    const int descriptor = ::open(
        path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return -1;
    struct stat status = {};
    // Asks about the open descriptor, not the path, so the file checked is the very one emptied
    // below.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        errno = EINVAL;
        return -1;
    }
    if (::ftruncate(descriptor, 0) != 0) {
        // Saved because close() may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        errno = error;
        return -1;
    }
    // Non-blocking mode was wanted for the open alone; later writes should behave as usual.
    if (const int flags = ::fcntl(descriptor, F_GETFL); flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

long PlatformFiles::Write(int descriptor, const char* data, std::size_t size)
{
    // May take fewer bytes than asked; DescriptorOutputBuffer::Drain() loops until all are
    // written.
    return static_cast<long>(::write(descriptor, data, size));
}

int PlatformFiles::FlushToDisk(int descriptor)
{
    return ::fsync(descriptor);
}

int PlatformFiles::Close(int descriptor)
{
    return ::close(descriptor);
}

int PlatformFiles::KeepAttributes(int descriptor, const WriteTarget& target)
{
    struct stat status = {};
    if (::fstat(descriptor, &status) == 0 &&
        (status.st_uid != target.Owner || status.st_gid != target.Group)) {
        // Only the superuser may give a file away, and a user only to a
        // group of their own; the permission bits below are kept anyway.
        [[maybe_unused]] const int ignored = ::fchown(descriptor, static_cast<uid_t>(target.Owner),
                                                      static_cast<gid_t>(target.Group));
    }
    // Comes after fchown(), which can clear the set-user-ID and set-group-ID bits.
    return ::fchmod(descriptor, static_cast<mode_t>(target.Mode));
}

int PlatformFiles::Replace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Works only within one file system, which is why the temporary file is made in the target's
    // own folder.
    return ::rename(from.c_str(), to.c_str());
}

void PlatformFiles::FlushFolder(const std::filesystem::path& folder) noexcept
{
    // An empty folder comes from a path that is a bare file name, and means the current folder.
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

void PlatformFiles::Remove(const std::filesystem::path::value_type* path) noexcept
{
    ::unlink(path);
}

int PlatformFiles::Inspect(const std::filesystem::path& path, Status& result)
{
    struct stat status = {};
    // lstat() describes a link itself, where stat() would describe what it leads to.
    if (::lstat(path.c_str(), &status) != 0)
        return -1;
    const mode_t mode = status.st_mode;
    result.What = S_ISREG(mode)                    ? Kind::Regular
                  : S_ISLNK(mode)                  ? Kind::Link
                  : S_ISDIR(mode)                  ? Kind::Folder
                  : S_ISCHR(mode) || S_ISBLK(mode) ? Kind::Device
                  : S_ISFIFO(mode)                 ? Kind::Pipe
                  : S_ISSOCK(mode)                 ? Kind::Socket
                                                   : Kind::Other;
    // Drops the file type and keeps the bits fchmod() takes: 0100644 becomes 0644.
    result.Mode = static_cast<unsigned>(mode & 07777);
    result.Owner = static_cast<unsigned>(status.st_uid);
    result.Group = static_cast<unsigned>(status.st_gid);
    result.OwnerMayWrite = (mode & S_IWUSR) != 0;
    return 0;
}

int PlatformFiles::MayWrite(const std::filesystem::path& path)
{
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS);
}

int PlatformFiles::IsFolder(const std::filesystem::path& path)
{
    struct stat status = {};
    if (::stat(path.empty() ? "." : path.c_str(), &status) != 0)
        return -1;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return -1;
    }
    return 0;
}

void PlatformFiles::CatchEndingSignals(void (*handler)(int)) noexcept
{
    struct sigaction action = {};
    action.sa_handler = handler;
    // The ending signals are all blocked while the handler runs, so a second one cannot interrupt
    // it.
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&action.sa_mask, signal);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal the caller ignores (nohup, a background job) stays ignored.
        struct sigaction previous = {};
        // If the query fails, the handler is installed all the same.
        if (::sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signal, &action, nullptr);
    }
}

void PlatformFiles::EndBySignal(int signal) noexcept
{
    // Inside a handler set by CatchEndingSignals the signal is still blocked, so raise() leaves it
    // pending and the program ends once the handler returns. The default action must be in place
    // by then.
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    ::raise(signal);
}

} // namespace tulve
