#pragma once

#include <filesystem>

#include "files/Expected.h"

namespace tulve {

// The file that a write to a path really lands in.
struct WriteTarget
{
    std::filesystem::path Path; // the path with its chain of symbolic links followed
    bool Exists = false;
    unsigned Mode = 0; // permission bits of the existing file
    unsigned Owner = 0;
    unsigned Group = 0;

    bool operator==(const WriteTarget&) const = default;
};

// Follows symbolic links from `path` to the file they finally name, which need
// not exist yet (a dangling link names the file to create), so that a save
// through a link updates the linked file and keeps the link. Anything there
// that is not a regular file (a folder, a device, a named pipe, a socket) is
// refused: replacing it would destroy it, writing into it would misuse it. A
// refusal's Reason is one clause without the path ("it is a named pipe, not a
// regular file"), its Message "Cannot write PATH: REASON." An existing file
// whose owner's write bit is clear, or that the user may not write, is refused
// with the clause "FILE is write-protected", naming the file the links lead
// to; the superuser is judged by the owner's write bit.
Expected<WriteTarget> ResolveWriteTarget(const std::filesystem::path& path);

// Whether a save to `path` would be refused before a byte is written: what
// ResolveWriteTarget refuses, and a folder that is missing or is no folder.
// Fails as ResolveWriteTarget does. Lets a program that must deliver several
// outputs refuse before it delivers any.
Expected<void> CheckWriteTarget(const std::filesystem::path& path);

} // namespace tulve
