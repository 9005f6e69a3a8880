/*
 * Runs a function and passes on its status, or reports what it threw in one line and answers 1.
 */
#include "cli/GuardedMain.h"

#include <exception>
#include <new>
#include <ostream>
#include <string>

#include "files/PrintableText.h"

namespace tulve {

int RunGuardedMain(const std::function<int()>& body, std::ostream& errors) noexcept
{
    std::string reason;
    try {
        return body();
    } catch (const std::bad_alloc&) {
        reason = "out of memory: the design is too large for this computer";
    } catch (const std::exception& error) {
        reason = std::string("the run could not be completed: ") + error.what();
    } catch (...) {
        reason = "the run could not be completed: an unexpected error";
    }
    // Writing can throw as well, for instance on a stream with exceptions enabled. The function is
    // noexcept, so an exception leaving here would end the program.
    try {
        errors << "tulve-cli: " << PrintableName(reason) << "\n" << std::flush;
    } catch (...) {
        // Nothing is left to say it with; the status still says it.
    }
    return 1;
}

} // namespace tulve
