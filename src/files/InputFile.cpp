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

} // namespace tulve
