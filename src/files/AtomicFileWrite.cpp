#include "files/AtomicFileWrite.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace tulve {

namespace {

FileError WriteError(const std::filesystem::path& path, const std::string& what,
                     const std::string& reason)
{
    FileError error;
    error.File = path.string();
    error.Message = what + " " + path.string() + ": " + reason + ".";
    return error;
}

std::string Reason(int code, const char* fallback)
{
    return code != 0 ? std::string(std::strerror(code)) : std::string(fallback);
}

} // namespace

WriteStatus WriteFileAtomically(const std::filesystem::path& path,
                                const std::function<void(std::ostream&)>& write)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return WriteError(path, "Cannot write", "it is a folder");

    std::filesystem::path temporary = path;
    temporary += ".tulve-save";
    errno = 0;
    std::ofstream out(temporary, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out)
        return WriteError(path, "Cannot create", Reason(errno, "the file could not be created"));

    errno = 0;
    write(out);
    out.flush();
    const int writeErrno = errno;
    const bool written = static_cast<bool>(out);
    out.close();
    if (!written || out.fail()) {
        const int code = writeErrno != 0 ? writeErrno : errno;
        std::filesystem::remove(temporary, ec);
        return WriteError(path, "Cannot write", Reason(code, "the data could not be written"));
    }

    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return WriteError(path, "Cannot write", ec.message());
    }
    return std::nullopt;
}

} // namespace tulve
