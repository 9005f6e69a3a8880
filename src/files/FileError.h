#pragma once

#include <cstdint>
#include <string>

namespace tulve {

// What went wrong with a file, and where. Line and site are 1-based; 0 means
// the failure is not tied to one (a file that cannot be opened, say).
struct FileError
{
    std::string File;      // the path or stream name as the caller gave it
    std::int64_t Line = 0; // the line of the offending token
    int Site = 0;          // the site being read
    std::string Token;     // the offending token; empty at the end of the file
    std::string Message;   // one complete sentence naming all of the above, on one line
    // Why, as one clause without the path ("it is a named pipe, not a regular
    // file"), for a caller that words its own sentence; empty where a reader
    // gives only the sentence.
    std::string Reason;

    bool operator==(const FileError&) const = default;
};

} // namespace tulve
