/*
 * Loads a results file into one string, refusing it with a one-clause reason when it is not a
 * regular file, cannot be read or is too large. The size is tested once up front and again after
 * each chunk, and line ends are converted only when all bytes are in.
 */
#include "files/ResultsFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "files/InputFile.h"

namespace tulve {

namespace {

FileError Refused(const std::filesystem::path& path, std::string reason)
{
    FileError error;
    error.File = path.string();
    error.Message = "Cannot read results file \"" + path.string() + "\": " + reason + ".";
    error.Reason = std::move(reason);
    return error;
}

// Meaningful only if errno was set to 0 just before the operation, since successful calls need not
// clear it.
std::string SystemReason(const char* otherwise)
{
    return errno != 0 ? std::strerror(errno) : otherwise;
}

} // namespace

Expected<std::string> ReadResultsFile(const std::filesystem::path& path)
{
    if (const Expected<void> regular = CheckRegularFile(path); !regular)
        return Refused(path, regular.error().Reason);
    errno = 0;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in)
        return Refused(path, SystemReason("the file could not be opened"));

    const std::string tooLarge = "it is larger than " +
                                 std::to_string(kMaxResultsFileBytes / (1024 * 1024)) +
                                 " MiB, too large for a results file";
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > static_cast<std::uintmax_t>(kMaxResultsFileBytes))
        return Refused(path, tooLarge);
    // Read to the limit only: the file may grow while it is read.
    std::string bytes;
    // On failure file_size returns the largest uintmax_t, which must not reach reserve; the loop
    // still enforces the limit.
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    char chunk[64 * 1024];
    // The last, partial read sets eof and fail but not bad, so its gcount bytes are kept before
    // the loop ends.
    while (in) {
        errno = 0;
        in.read(chunk, sizeof chunk);
        if (in.bad())
            return Refused(path, SystemReason("the file could not be read"));
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > static_cast<std::size_t>(kMaxResultsFileBytes))
            return Refused(path, tooLarge);
    }

    std::string text;
    text.reserve(bytes.size());
    // Drops a CR only when LF follows directly: "a\r\r\nb" becomes "a\r\nb", and a lone CR stays.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += bytes[i];
    return text;
}

} // namespace tulve
