#pragma once

#include "files/Expected.h"

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace tulve {

// Writes a file through a temporary file beside it and a rename, so that a
// failed write never destroys what the file held. A file that cannot be created
// or fully written is reported with the system's reason.
WriteStatus WriteFileAtomically(const std::filesystem::path& path,
                                const std::function<void(std::ostream&)>& write);

} // namespace tulve
