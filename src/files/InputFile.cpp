#include "files/InputFile.h"

#include <cerrno>
#include <cstring>

#include "files/PrintableText.h"

namespace tulve {

std::optional<FileError> OpenInputFile(const std::filesystem::path& path, std::ifstream& in)
{
    FileError error;
    error.File = path.string();
    std::error_code ec;
    // A folder opens like a file here and then reads as empty, which would be
    // reported as a file that ends too early.
    if (std::filesystem::is_directory(path, ec)) {
        error.Message =
            "Cannot open " + PrintableName(path.string()) + ": it is a folder, not a file.";
        return error;
    }
    errno = 0;
    in.open(path, std::ios::in | std::ios::binary);
    if (!in) {
        error.Message = "Cannot open " + PrintableName(path.string()) + ": " +
                        (errno != 0 ? std::strerror(errno) : "the file could not be opened") + ".";
        return error;
    }
    return std::nullopt;
}

std::optional<std::string> NotARegularFile(const std::filesystem::path& path)
{
    std::error_code ec;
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

} // namespace tulve
