/*
 * Saves a file by writing the new contents to a temporary file in the target's folder and then
 * renaming that over the target. ReplaceFile resolves the target, creates the temporary file, lets
 * the caller's function write through a DescriptorOutputBuffer, and renames only once the data is
 * flushed and the descriptor closed without error. An early return leaves the old contents in
 * place, and TemporaryFile's destructor removes what was created. WriteFileAtomically turns the
 * reason clause into a FileError.
 */
#include "files/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <random>

#include "files/DescriptorOutputBuffer.h"
#include "files/PlatformFiles.h"
#include "files/PrintableText.h"
#include "files/TemporaryFileRegistry.h"
#include "files/WriteTarget.h"

namespace tulve {

namespace {

std::string RandomSuffix()
{
    // One generator per thread, so concurrent saves need no lock here.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    // 16 hexadecimal digits and the terminating null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

// Removes the temporary file unless it was renamed into place, and while it
// exists lets a signal handler remove it too.
struct TemporaryFile
{
    std::filesystem::path Path;
    bool Kept = false;
    bool Remembered = false;
    void Created() { Remembered = TemporaryFileRegistry::Remember(Path.c_str()); }
    void Renamed()
    {
        Kept = true;
        Release();
    }
    void Release()
    {
        if (Remembered)
            TemporaryFileRegistry::Forget();
        // Cleared so that the destructor, which runs after Renamed() too, does not forget twice.
        Remembered = false;
    }
    ~TemporaryFile()
    {
        if (!Path.empty() && !Kept)
            PlatformFiles::Remove(Path.c_str());
        Release();
    }
};

std::optional<std::string> ReplaceFile(const std::filesystem::path& path,
                                       const std::function<void(std::ostream&)>& write)
{
    const Expected<WriteTarget> resolved = ResolveWriteTarget(path);
    if (!resolved)
        return resolved.error().Reason;
    const WriteTarget* target = &resolved.value();

    const std::filesystem::path folder = target->Path.parent_path();
    // Hidden, and tied to its file by name where the name leaves room.
    const std::string name = target->Path.filename().string();
    // A 200-character name gives 1 + 200 + 12 + 16 = 229 characters, within the usual limit of
    // 255; a longer one is left out.
    const std::string stem = "." + (name.size() <= 200 ? name : std::string()) + ".tulve-save-";
    TemporaryFile temporary;
    int descriptor = -1;
    int openError = 0;
    // Only a name already taken (EEXIST) is worth another random suffix; any other error ends the
    // loop.
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary.Path = folder / (stem + RandomSuffix());
        descriptor = PlatformFiles::CreateNew(temporary.Path);
        openError = errno;
        if (descriptor < 0 && openError != EEXIST)
            break;
    }
    if (descriptor < 0) {
        // No file was made here, so the destructor must not remove one: the last name tried may
        // belong to someone else's file.
        temporary.Path.clear();
        // Where the folder is missing, so is any chance of the file itself.
        if (openError == ENOENT || openError == ENOTDIR)
            return std::string(std::strerror(openError));
        // Otherwise the folder refuses a new file: say so, as the file itself
        // may well be writable.
        return "cannot create a file in " +
               PrintableName(folder.empty() ? std::string(".") : folder.string()) + " (" +
               std::strerror(openError) + ")";
    }

    temporary.Created();
    // Declared after `temporary` and so destroyed before it: on an early return the descriptor is
    // closed before the file is removed, which Windows requires.
    DescriptorOutputBuffer buffer(descriptor);
    if (target->Exists && PlatformFiles::KeepAttributes(descriptor, *target) != 0)
        return std::string(std::strerror(errno));

    std::ostream out(&buffer);
    write(out);
    out.flush();
    // Finish() works on the buffer and does not change the stream's state. Its errno is reported
    // first, being more precise; a writer that fails the stream without a system error gets the
    // general reason below.
    const bool streamFailed = !out;
    const int error = buffer.Finish(true);
    if (error != 0)
        return std::string(std::strerror(error));
    if (streamFailed)
        return std::string("the data could not be written");

    if (PlatformFiles::Replace(temporary.Path, target->Path) != 0)
        return std::string(std::strerror(errno));
    temporary.Renamed();
    PlatformFiles::FlushFolder(folder);
    return std::nullopt;
}

} // namespace

Expected<void> WriteFileAtomically(const std::filesystem::path& path,
                                   const std::function<void(std::ostream&)>& write)
{
    std::optional<std::string> reason = ReplaceFile(path, write);
    if (!reason)
        return {};
    FileError error;
    error.File = path.string();
    error.Message = "Cannot write " + PrintableName(path.string()) + ": " + *reason + ".";
    error.Reason = std::move(*reason);
    return error;
}

} // namespace tulve
