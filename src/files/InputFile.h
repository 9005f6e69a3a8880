#pragma once

#include "files/FileError.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tulve {

// Opens a file for reading, or says with the system's reason why it cannot be.
std::optional<FileError> OpenInputFile(const std::filesystem::path& path, std::ifstream& in);

// Why `path`, its links followed, is no file to read whole: a folder, a named
// pipe (opening it waits for a writer), a device (it may never end) or a
// socket, as one clause without the path ("it is a named pipe, not a regular
// file"). Nothing for a regular file or a path that cannot be examined, which
// opening then reports with the system's reason.
std::optional<std::string> NotARegularFile(const std::filesystem::path& path);

} // namespace tulve
