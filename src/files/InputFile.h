#pragma once

#include "files/FileError.h"

#include <filesystem>
#include <fstream>
#include <optional>

namespace tulve {

// Opens a file for reading, or says with the system's reason why it cannot be.
std::optional<FileError> OpenInputFile(const std::filesystem::path& path, std::ifstream& in);

} // namespace tulve
