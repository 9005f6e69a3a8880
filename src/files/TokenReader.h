#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace tulve {

// Splits a stream into whitespace-separated tokens as formatted extraction in the
// C locale does (blank, tab, line feed, carriage return, vertical tab, form
// feed), and remembers on which line each token stood. Line ends carry no
// meaning beyond that: "\n", "\r\n" and a lone "\r" each end one line. A UTF-8
// byte-order mark at the very start of the stream is skipped.
//
// Reading stops for good at the end of the stream, at a read error and at an
// over-long token; a read error is kept as the system's reason, never thrown.
class TokenReader
{
public:
    // Longer runs without white space are binary junk, not tokens of ours.
    static constexpr std::size_t kMaxTokenLength = 65536;

    // `firstLine` is the number of the stream's first line: a reader given the
    // rest of a file counts on from where that rest begins.
    explicit TokenReader(std::istream& in, std::int64_t firstLine = 1)
        : m_in(in), m_line(firstLine), m_tokenLine(firstLine), m_lastTokenLine(firstLine)
    {}

    // The next token, or nothing at the end of the stream or after a read
    // error. A token longer than kMaxTokenLength comes back cut to that length
    // with TooLong() set, and nothing after it is read: an endless source
    // without white space must not be read for ever.
    std::optional<std::string> Next();

    // The line of the token Next() returned last; at the end, the line of the
    // last token of the stream. 64 bits: a file may hold more than 2^31 lines.
    std::int64_t Line() const noexcept { return m_tokenLine; }
    bool TooLong() const noexcept { return m_tooLong; }
    // The system's reason for a failed read ("Input/output error"); empty
    // while reading has not failed.
    const std::string& ReadError() const noexcept { return m_readError; }

private:
    std::optional<std::string> ReadToken(std::streambuf& buffer);

    std::istream& m_in;
    std::int64_t m_line;
    std::int64_t m_tokenLine;
    std::int64_t m_lastTokenLine;
    bool m_started = false;
    bool m_stopped = false;
    bool m_tooLong = false;
    std::string m_readError;
};

} // namespace tulve
