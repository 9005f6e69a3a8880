#pragma once

#include <functional>
#include <iosfwd>

namespace tulve {

// Runs a program's body and returns its exit status, turning any exception
// that escapes it (a statistics routine's error, memory running out, anything
// thrown) into one line "tulve-cli: REASON" on `errors` and the status 1, so
// that no failure ends the program by an abort. The body is expected to print
// nothing on standard output before it can no longer fail.
int RunGuardedMain(const std::function<int()>& body, std::ostream& errors) noexcept;

} // namespace tulve
