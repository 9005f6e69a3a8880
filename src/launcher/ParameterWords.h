#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tulve {

// Splits the parameters of a command line into the arguments of a program,
// by quoting rules and nothing else: no variable, wildcard, tilde or command
// is ever expanded, and no character separates commands, so that
// "; touch pwned" reaches the program as the two arguments ";" and "touch"
// and "pwned" - it never runs anything.
//
// - Words are separated by blanks, tabs and line breaks.
// - '...' keeps everything between the quotes as it stands.
// - "..." keeps everything between the quotes, except that \" stands for "
//   and \\ for \.
// - Outside quotes a backslash takes the next character as it stands.
// - Quoted and plain stretches that touch form one word; "" is an empty word.
//
// Returns nothing when the text ends inside a quote or right after a backslash.
std::optional<std::vector<std::string>> SplitParameterWords(std::string_view parameters);

} // namespace tulve
