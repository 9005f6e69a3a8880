#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tulve {

// Splits a stream into whitespace-separated tokens as formatted extraction in the
// C locale does (blank, tab, line feed, carriage return, vertical tab, form
// feed), and remembers on which line each token stood: "\n", "\r\n" and a lone
// "\r" each end one line. A UTF-8 byte-order mark at the very start of the
// stream is skipped.
//
// The stream is read in large blocks into a buffer of the reader's own, and a
// token is handed out as a view into it, so that a file of millions of values
// costs no allocation per token. A view stays valid until the next call.
//
// Reading stops for good at the end of the stream, at a read error, at an
// over-long token and on a stream that opens as UTF-16 or UTF-32 text (which
// would otherwise read as junk tokens full of NUL bytes); a read error is kept
// as the system's reason, never thrown.
class TokenReader
{
public:
    // Longer runs without white space are binary junk, not tokens of ours.
    static constexpr std::size_t kMaxTokenLength = 65536;

    // `firstLine` is the number of the stream's first line: a reader given the
    // rest of a file counts on from where that rest begins.
    explicit TokenReader(std::istream& in, std::int64_t firstLine = 1);
    ~TokenReader();
    TokenReader(const TokenReader&) = delete;
    TokenReader& operator=(const TokenReader&) = delete;

    // The next token, or nothing at the end of the stream, after a read error
    // or on wide text. A token longer than kMaxTokenLength comes back cut to
    // that length with TooLong() set, and nothing after it is read: an endless
    // source without white space must not be read for ever.
    std::optional<std::string_view> NextView();
    std::optional<std::string> Next();

    // The line of the token returned last; at the end, the line of the last
    // token of the stream. 64 bits: a file may hold more than 2^31 lines.
    std::int64_t Line() const noexcept { return m_tokenLine; }
    bool TooLong() const noexcept { return m_tooLong; }
    // The system's reason for a failed read ("Input/output error"); empty
    // while reading has not failed.
    const std::string& ReadError() const noexcept { return m_readError; }
    // "UTF-16" or "UTF-32" when the stream begins as such text (a byte-order
    // mark, or the NUL bytes that text of ASCII letters has in that form);
    // empty otherwise.
    const std::string& WideEncoding() const noexcept { return m_wideEncoding; }

private:
    // Keeps the bytes from `keep` on and appends what the stream gives; false
    // when nothing more came (the end, or a read error).
    bool Refill(std::size_t& keep);
    void Start();

    std::istream& m_in;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_begin = 0; // the first unread byte
    std::size_t m_end = 0;   // one past the last byte read
    std::int64_t m_line = 1;
    std::int64_t m_tokenLine = 1;
    std::int64_t m_lastTokenLine = 1;
    bool m_afterCarriageReturn = false;
    bool m_started = false;
    bool m_sourceDone = false;
    bool m_stopped = false;
    bool m_tooLong = false;
    std::string m_readError;
    std::string m_wideEncoding;
};

} // namespace tulve
