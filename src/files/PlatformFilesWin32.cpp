/*
 * Gives Windows the behaviour that callers know from POSIX: Win32 functions do the work, and
 * Fail() turns their error codes into errno and -1. Files are opened as handles, since CreateFileW
 * offers the creation and link flags needed, and Descriptor() wraps each in a C library descriptor
 * that owns it. HandleOf() borrows the handle back for writing and flushing. Closing goes through
 * the descriptor alone.
 */
#include "files/PlatformFiles.h"

#include <windows.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>

#include "files/WriteTarget.h"

namespace tulve {

namespace {

// Windows' reasons as the errno values whose C library texts say the same,
// so that a message reads as it does on Linux.
int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return ENOENT;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_ACCESS_DENIED:
    // A file that another program holds open therefore reads as a refused permission.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_CANNOT_MAKE:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_FILENAME_EXCED_RANGE:
        return ENAMETOOLONG;
    case ERROR_CANT_RESOLVE_FILENAME:
        return ELOOP;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    default:
        // A code with no match above gives the general input/output error.
        return EIO;
    }
}

// The default argument is evaluated at each call, so GetLastError() is read there and then. A
// caller that has to clean up first saves the code and passes it in, as the clean-up may change
// it.
int Fail(DWORD error = GetLastError())
{
    errno = ErrnoOf(error);
    return -1;
}

// The C library's descriptor over `handle`, which it then owns.
int Descriptor(HANDLE handle)
{
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    // The C library took no ownership, so the handle would leak if it were not closed here. The
    // failure is reported as having no descriptor left.
    if (descriptor < 0) {
        CloseHandle(handle);
        errno = EMFILE;
    }
    return descriptor;
}

HANDLE HandleOf(int descriptor)
{
    // Still owned by the descriptor: the result must not be closed by itself.
    return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
}

} // namespace

// The share mode of 0 keeps everyone else from opening the file while it is being written. It also
// means the descriptor must be closed before the file can be renamed or deleted, an order that
// ReplaceFile keeps.
int PlatformFiles::CreateNew(const std::filesystem::path& path)
{
    // CREATE_NEW fails on any existing name; with FILE_FLAG_OPEN_REPARSE_POINT
    // a link there is that name, never followed.
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Fail();
    return Descriptor(handle);
}

// OPEN_ALWAYS opens or creates but does not empty, so the old contents survive until the checks
// below have passed.
int PlatformFiles::OpenForReplacingContents(const std::filesystem::path& path)
{
    const HANDLE handle =
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Fail();
    BY_HANDLE_FILE_INFORMATION information = {};
    // A link was opened as itself, not followed, so its reparse attribute shows here and it is
    // refused. The file type rules out consoles and pipes.
    if (GetFileType(handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
        CloseHandle(handle);
        errno = EINVAL;
        return -1;
    }
    // A newly opened handle stands at position 0, so the end set here leaves the file empty.
    if (!SetEndOfFile(handle)) {
        // Read before CloseHandle(), which may replace it.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        return Fail(error);
    }
    return Descriptor(handle);
}

// The limit of 0x40000000 bytes (1 GiB) also keeps the count within the 32-bit long that Windows
// has, so a large write cannot come back as a negative number and pass for a failure.
long PlatformFiles::Write(int descriptor, const char* data, std::size_t size)
{
    // WriteFile takes a 32-bit count; the caller writes the rest next time.
    const DWORD count = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(HandleOf(descriptor), data, count, &written, nullptr))
        return Fail();
    return static_cast<long>(written);
}

int PlatformFiles::FlushToDisk(int descriptor)
{
    return FlushFileBuffers(HandleOf(descriptor)) ? 0 : Fail();
}

int PlatformFiles::Close(int descriptor)
{
    // Closes the Win32 handle as well; a CloseHandle() on top of it would be a second close.
    return _close(descriptor);
}

int PlatformFiles::KeepAttributes(int, const WriteTarget&)
{
    // A new file beside the old one takes the folder's permissions, which are
    // what Windows gives every file there; the read-only attribute, the one
    // permission of the file itself, was refused before.
    return 0;
}

int PlatformFiles::Replace(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Without MOVEFILE_REPLACE_EXISTING an existing target would make the move fail. Copying is
    // not allowed, so a move to another volume fails instead of turning into a copy, which would
    // not be a single step.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? 0
               : Fail();
}

void PlatformFiles::FlushFolder(const std::filesystem::path&) noexcept
{
    // MOVEFILE_WRITE_THROUGH has already waited for the rename to reach the disk.
}

void PlatformFiles::Remove(const std::filesystem::path::value_type* path) noexcept
{
    // The result is dropped and errno is left alone, so a reason reported earlier is not
    // disturbed.
    DeleteFileW(path);
}

int PlatformFiles::Inspect(const std::filesystem::path& path, Status& status)
{
    // Describes a link itself and not its target, as lstat() does.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail();
    status = Status{};
    status.OwnerMayWrite = (attributes & FILE_ATTRIBUTE_READONLY) == 0;
    // The read-only attribute is all there is to translate; Owner and Group stay 0.
    status.Mode = status.OwnerMayWrite ? 0666 : 0444;
    // Tested before the folder attribute, because a link to a folder carries both and must count
    // as a link.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        status.What = Kind::Link;
        return 0;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status.What = Kind::Folder;
        return 0;
    }
    // Device names (NUL, CON, COM1) and pipes show what they are only once open.
    const HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // The open above asks for no access rights, only for information, so it can succeed on files
    // this user may not read. Where it fails, the name is still known to exist from its
    // attributes, and it is taken for a regular file.
    if (handle == INVALID_HANDLE_VALUE) {
        status.What = Kind::Regular;
        return 0;
    }
    switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
        status.What = Kind::Regular;
        break;
    case FILE_TYPE_CHAR:
        status.What = Kind::Device;
        break;
    case FILE_TYPE_PIPE:
        status.What = Kind::Pipe;
        break;
    default:
        status.What = Kind::Other;
        break;
    }
    CloseHandle(handle);
    return 0;
}

int PlatformFiles::MayWrite(const std::filesystem::path& path)
{
    // Finds out by trying, so access lists, the read-only attribute and other programs' locks all
    // count. OPEN_EXISTING creates nothing and leaves the contents alone. The answer holds for
    // this moment only, as the handle is closed at once.
    const HANDLE handle = CreateFileW(
        path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Fail();
    CloseHandle(handle);
    return 0;
}

int PlatformFiles::IsFolder(const std::filesystem::path& path)
{
    // As on POSIX, an empty path stands for the current folder.
    const DWORD attributes = GetFileAttributesW(path.empty() ? L"." : path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail();
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        errno = ENOTDIR;
        return -1;
    }
    return 0;
}

void PlatformFiles::CatchEndingSignals(void (*handler)(int)) noexcept
{
    for (const int signal : {SIGINT, SIGTERM}) {
        // std::signal() cannot ask for the current action without setting one, so the handler goes
        // in first and an ignored signal is set back to ignored. For that short moment the handler
        // may run.
        const auto previous = std::signal(signal, handler);
        if (previous == SIG_IGN)
            std::signal(signal, SIG_IGN);
    }
}

void PlatformFiles::EndBySignal(int signal) noexcept
{
    // raise() runs whatever action is set at that moment, so the default has to be in place first.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace tulve
