#pragma once

#include <filesystem>

namespace tulve {

// How many whitespace-separated tokens a file holds, split as the readers
// split it: what an import's message compares with the tokens the Data tab's
// dimensions call for. 0 for a file that cannot be opened.
long long CountFileTokens(const std::filesystem::path& path);

} // namespace tulve
