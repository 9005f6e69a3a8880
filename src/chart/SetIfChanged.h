#pragma once

namespace tulve {

// Stores `value` in `member` and says whether that changed anything, so that a
// setter emits Changed only for real changes and a view repaints only then.
template <typename T, typename U> bool SetIfChanged(T& member, const U& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace tulve
