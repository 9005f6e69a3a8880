#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "files/Expected.h"

namespace tulve {

// Writes a file whole or not at all: into a new temporary file beside it, made
// with a unique name, exclusively and without following links (a name planted
// there beforehand is never used), then renamed over the file. A symbolic link
// at the path is followed and the file it names is replaced, so the link stays;
// a folder, device, named pipe or socket there is refused (ResolveWriteTarget).
// An existing file keeps its permission bits (and its owner and group where
// the system allows). A folder that takes no new file is refused rather than
// the file written in place, where a failure would leave half a file.
//
// A failure's Message is "Cannot write PATH: REASON."; its Reason is that
// REASON alone, one clause without the path ("No space left on device", "it is
// a named pipe, not a regular file"), for a caller that words its own sentence.
Expected<void> WriteFileAtomically(const std::filesystem::path& path,
                                   const std::function<void(std::ostream&)>& write);

} // namespace tulve
