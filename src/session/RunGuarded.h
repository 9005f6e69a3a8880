#pragma once

#include <exception>
#include <utility>

#include <QString>

#include "session/Prompts.h"

namespace tulve {

// The application's default error reporting. Every slot that a user action
// runs goes through here: an exception ends the action, its message is shown
// through `prompts`, and control returns to the event loop with the window
// usable. Qt cannot carry an exception through its event loop, so nothing may
// escape; a failure while showing the message is dropped for the same reason.
//
// Returns whether the action ran to its end.
template <class Action> bool RunGuarded(Prompts& prompts, Action&& action) noexcept
{
    QString message;
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QStringLiteral("The command ended with an unknown error.");
    }
    try {
        prompts.Error(message);
    } catch (...) {
    }
    return false;
}

} // namespace tulve
