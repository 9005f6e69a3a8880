#pragma once

#include <stdexcept>
#include <string>

namespace tulve {

// Raised by ExecApp, ExecApp2 and ExecApp3 when the system cannot start the
// program. It carries only its message: the system's text for the failure,
// naming the program or file ("name: message").
class EExecAppError : public std::runtime_error
{
public:
    explicit EExecAppError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tulve
