#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tulve {

// The length of the well-formed UTF-8 sequence that starts at `at`, or 0 when
// the byte there starts none (a stray continuation byte, an overlong form, a
// surrogate, a code point beyond U+10FFFF, a sequence cut short).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// A token as it may be shown in a message: escaped as PrintableName does, and
// shortened to its first 40 characters and "..." when it is longer.
std::string Printable(const std::string& token);

// A file name (or any text) as a one-line message may show it: well-formed
// UTF-8 stays as it is, so names in any script read naturally, while control
// characters and bytes that are not UTF-8 become \xNN, so that a name with a
// line break or binary bytes can neither split a message nor garble it.
std::string PrintableName(std::string_view name);

} // namespace tulve
