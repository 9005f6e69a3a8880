#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "files/Expected.h"

namespace tulve {

// Opens a file for reading, or says with the system's reason why it cannot be
// (the error's Message the whole sentence, its Reason the clause after the path).
Expected<void> OpenInputFile(const std::filesystem::path& path, std::ifstream& in);

// Fails where `path`, its links followed, is no file to read whole: a folder, a
// named pipe (opening it waits for a writer), a device (it may never end) or a
// socket. The error's Reason is one clause without the path ("it is a named
// pipe, not a regular file"), its Message "Cannot open PATH: REASON." Succeeds
// for a regular file or a path that cannot be examined, which opening then
// reports with the system's reason.
Expected<void> CheckRegularFile(const std::filesystem::path& path);

} // namespace tulve
