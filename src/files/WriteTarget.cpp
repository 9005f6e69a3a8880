#include "files/WriteTarget.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/PrintableText.h"

namespace tulve {

namespace {

// What a file that is not a regular file is, for a message.
const char* Kind(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a special file";
}

} // namespace

std::optional<WriteTarget> ResolveWriteTarget(const std::filesystem::path& path,
                                              std::string& reason)
{
    // As many links as the kernel itself follows before it gives up (ELOOP).
    constexpr int kMaxLinks = 40;
    WriteTarget target;
    target.Path = path;
    struct stat status = {};
    for (int links = 0;; ++links) {
        if (::lstat(target.Path.c_str(), &status) != 0) {
            if (errno == ENOENT)
                return target; // a new file; its folder is checked by whoever creates it
            reason = std::strerror(errno);
            return std::nullopt;
        }
        if (!S_ISLNK(status.st_mode))
            break;
        if (links == kMaxLinks) {
            reason = std::strerror(ELOOP);
            return std::nullopt;
        }
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(target.Path, ec);
        if (ec) {
            reason = ec.message();
            return std::nullopt;
        }
        target.Path = next.is_absolute() ? next : target.Path.parent_path() / next;
    }
    if (!S_ISREG(status.st_mode)) {
        const std::string kind = Kind(status.st_mode);
        const std::string what = S_ISDIR(status.st_mode) ? kind : kind + ", not a regular file";
        reason = target.Path == path ? "it is " + what
                                     : "it is a link to " + PrintableName(target.Path.string()) +
                                           ", which is " + what;
        return std::nullopt;
    }
    // As editors do: a file its owner has marked read-only is not replaced,
    // even by the superuser, whom access(2) always lets write; and a file the
    // user may not write is not replaced by a rename in a folder they may
    // write, which would also take it from its owner.
    if ((status.st_mode & S_IWUSR) == 0 ||
        ::faccessat(AT_FDCWD, target.Path.c_str(), W_OK, AT_EACCESS) != 0) {
        const int error = (status.st_mode & S_IWUSR) == 0 ? EACCES : errno;
        if (error == EACCES || error == EPERM)
            reason = PrintableName(target.Path.string()) + " is write-protected";
        else
            reason = std::strerror(error);
        return std::nullopt;
    }
    target.Exists = true;
    target.Mode = static_cast<unsigned>(status.st_mode & 07777);
    target.Owner = static_cast<unsigned>(status.st_uid);
    target.Group = static_cast<unsigned>(status.st_gid);
    return target;
}

std::optional<std::string> WriteTargetRefusal(const std::filesystem::path& path)
{
    std::string reason;
    const std::optional<WriteTarget> target = ResolveWriteTarget(path, reason);
    if (!target)
        return reason;
    const std::filesystem::path folder = target->Path.parent_path();
    struct stat status = {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0)
        return std::string(std::strerror(errno));
    if (!S_ISDIR(status.st_mode))
        return std::string(std::strerror(ENOTDIR));
    return std::nullopt;
}

} // namespace tulve
