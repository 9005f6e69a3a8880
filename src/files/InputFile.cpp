/*
 * Opens input files and puts failures into words. OpenInputFile refuses a folder and then opens
 * the stream, while CheckRegularFile looks at the file's type and opens nothing. Neither calls the
 * other, so a caller that must not wait on a named pipe has to check before it opens. Both put the
 * plain path in File and its PrintableName in the Message.
 */
#include "files/InputFile.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "files/PrintableText.h"

namespace tulve {

Expected<void> OpenInputFile(const std::filesystem::path& path, std::ifstream& in)
{
    FileError error;
    error.File = path.string();
    // With an error code is_directory() does not throw; a path it cannot examine counts as no
    // folder, and open() then meets the problem itself.
    std::error_code ec;
    // A folder opens like a file here and then reads as empty, which would be
    // reported as a file that ends too early.
    if (std::filesystem::is_directory(path, ec)) {
        error.Reason = "it is a folder, not a file";
        error.Message = "Cannot open " + PrintableName(path.string()) + ": " + error.Reason + ".";
        return error;
    }
    // The stream promises no errno of its own, so a value left from earlier work must not pass for
    // the reason.
    errno = 0;
    in.open(path, std::ios::in | std::ios::binary);
    if (!in) {
        error.Reason = errno != 0 ? std::strerror(errno) : "the file could not be opened";
        error.Message = "Cannot open " + PrintableName(path.string()) + ": " + error.Reason + ".";
        return error;
    }
    return {};
}

namespace {

std::optional<std::string> NotARegularFile(const std::filesystem::path& path)
{
    std::error_code ec;
    // status() follows links, so a link to a folder is reported as a folder. It gives `none` on an
    // error and `not_found` for a missing name, and both pass below.
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    switch (type) {
    case std::filesystem::file_type::directory:
        return "it is a folder, not a file";
    case std::filesystem::file_type::fifo:
        return "it is a named pipe, not a regular file";
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        return "it is a device, not a regular file";
    case std::filesystem::file_type::socket:
        return "it is a socket, not a regular file";
    case std::filesystem::file_type::regular:
    case std::filesystem::file_type::none:
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::unknown:
    default:
        return std::nullopt;
    }
}

} // namespace

Expected<void> CheckRegularFile(const std::filesystem::path& path)
{
    std::optional<std::string> reason = NotARegularFile(path);
    if (!reason)
        return {};
    FileError error;
    error.File = path.string();
    error.Message = "Cannot open " + PrintableName(path.string()) + ": " + *reason + ".";
    error.Reason = std::move(*reason);
    return error;
}

} // namespace tulve
