#pragma once

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>

namespace tulve {

// Splits a stream into whitespace-separated tokens as formatted extraction in the
// C locale does (blank, tab, line feed, carriage return, vertical tab, form
// feed), and remembers on which line each token stood. Line ends carry no
// meaning beyond that, so "\r\n" reads like "\n".
class TokenReader
{
public:
    // Longer runs without white space are binary junk, not tokens of ours.
    static constexpr std::size_t kMaxTokenLength = 65536;

    explicit TokenReader(std::istream& in) : m_in(in) {}

    // The next token, or nothing at the end of the stream. A token longer than
    // kMaxTokenLength comes back cut to that length with TooLong() set.
    std::optional<std::string> Next();

    // The line of the token Next() returned last; at the end, the line of the
    // last token of the stream.
    int Line() const noexcept { return m_tokenLine; }
    bool TooLong() const noexcept { return m_tooLong; }

private:
    std::istream& m_in;
    int m_line = 1;
    int m_tokenLine = 1;
    int m_lastTokenLine = 1;
    bool m_tooLong = false;
};

// A token as it may be shown in a message: control and non-ASCII bytes escaped,
// long ones shortened.
std::string Printable(const std::string& token);

} // namespace tulve
