#include "files/WriteTarget.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "files/PlatformFiles.h"
#include "files/PrintableText.h"

namespace tulve {

namespace {

// What a file that is not a regular file is, for a message.
const char* KindName(PlatformFiles::Kind kind)
{
    switch (kind) {
    case PlatformFiles::Kind::Folder:
        return "a folder";
    case PlatformFiles::Kind::Device:
        return "a device";
    case PlatformFiles::Kind::Pipe:
        return "a named pipe";
    case PlatformFiles::Kind::Socket:
        return "a socket";
    default:
        return "a special file";
    }
}

FileError Refused(const std::filesystem::path& path, std::string reason)
{
    FileError error;
    error.File = path.string();
    error.Message = "Cannot write " + PrintableName(path.string()) + ": " + reason + ".";
    error.Reason = std::move(reason);
    return error;
}

} // namespace

Expected<WriteTarget> ResolveWriteTarget(const std::filesystem::path& path)
{
    // As many links as the kernel itself follows before it gives up (ELOOP).
    constexpr int kMaxLinks = 40;
    WriteTarget target;
    target.Path = path;
    PlatformFiles::Status status;
    for (int links = 0;; ++links) {
        if (PlatformFiles::Inspect(target.Path, status) != 0) {
            if (errno == ENOENT)
                return target; // a new file; its folder is checked by whoever creates it
            return Refused(path, std::strerror(errno));
        }
        if (status.What != PlatformFiles::Kind::Link)
            break;
        if (links == kMaxLinks)
            return Refused(path, std::strerror(ELOOP));
        std::error_code ec;
        const std::filesystem::path next = std::filesystem::read_symlink(target.Path, ec);
        if (ec)
            return Refused(path, ec.message());
        target.Path = next.is_absolute() ? next : target.Path.parent_path() / next;
    }
    if (status.What != PlatformFiles::Kind::Regular) {
        const std::string kind = KindName(status.What);
        const std::string what =
            status.What == PlatformFiles::Kind::Folder ? kind : kind + ", not a regular file";
        return Refused(path, target.Path == path
                                 ? "it is " + what
                                 : "it is a link to " + PrintableName(target.Path.string()) +
                                       ", which is " + what);
    }
    // As editors do: a file its owner has marked read-only is not replaced,
    // even by the superuser, whom access(2) always lets write; and a file the
    // user may not write is not replaced by a rename in a folder they may
    // write, which would also take it from its owner. On Windows the
    // read-only attribute is the owner's mark.
    if (!status.OwnerMayWrite || PlatformFiles::MayWrite(target.Path) != 0) {
        const int error = !status.OwnerMayWrite ? EACCES : errno;
        if (error == EACCES || error == EPERM)
            return Refused(path, PrintableName(target.Path.string()) + " is write-protected");
        return Refused(path, std::strerror(error));
    }
    target.Exists = true;
    target.Mode = status.Mode;
    target.Owner = status.Owner;
    target.Group = status.Group;
    return target;
}

Expected<void> CheckWriteTarget(const std::filesystem::path& path)
{
    const Expected<WriteTarget> target = ResolveWriteTarget(path);
    if (!target)
        return target.error();
    const std::filesystem::path folder = target.value().Path.parent_path();
    if (PlatformFiles::IsFolder(folder) != 0)
        return Refused(path, std::strerror(errno));
    return {};
}

} // namespace tulve
