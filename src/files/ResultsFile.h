#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/Expected.h"

namespace tulve {

// Far beyond any report or text a user keeps (a report is 27 lines); a larger
// file is no results file, and reading it would hold the window for long.
inline constexpr std::int64_t kMaxResultsFileBytes = std::int64_t(64) * 1024 * 1024;

// The whole text of a results file, its bytes as they are but with "\n" line
// ends (files saved by the Windows program end their lines in CR LF). A named
// pipe, device or folder is refused without being opened, since it would wait
// for a writer or never end, and so is a file larger than
// kMaxResultsFileBytes, also one that grows past it while it is read. The
// error's Reason is one clause without the path: the system's reason, or what
// the file is instead of a results file; its Message, the whole sentence.
Expected<std::string> ReadResultsFile(const std::filesystem::path& path);

} // namespace tulve
