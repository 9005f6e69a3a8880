#include "files/TokenReader.h"

#include <ios>
#include <istream>
#include <system_error>

namespace tulve {

namespace {

using Traits = std::char_traits<char>;

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string ReadFailureReason(const std::ios_base::failure& failure)
{
    const std::error_code code = failure.code();
    if (code.value() != 0 &&
        (code.category() == std::generic_category() || code.category() == std::system_category()))
        return code.message();
    return "the file could not be read";
}

} // namespace

std::optional<std::string> TokenReader::Next()
{
    m_tooLong = false;
    std::streambuf* buffer = m_in.rdbuf();
    if (!buffer || m_stopped) {
        m_tokenLine = m_lastTokenLine;
        return std::nullopt;
    }
    // A file stream's buffer throws on a failed read(2) (a device that reports
    // an I/O error, say), whatever the stream's exception mask.
    try {
        return ReadToken(*buffer);
    } catch (const std::ios_base::failure& failure) {
        m_readError = ReadFailureReason(failure);
        m_stopped = true;
        m_tokenLine = m_line;
        return std::nullopt;
    }
}

std::optional<std::string> TokenReader::ReadToken(std::streambuf& buffer)
{
    std::string token;
    int c = buffer.sgetc();
    if (!m_started) {
        m_started = true;
        // Windows editors often begin a UTF-8 file with a byte-order mark; it is
        // no part of the first token. Bytes of a mark cut short stay in it.
        static constexpr int kMark[] = {0xEF, 0xBB, 0xBF};
        std::size_t matched = 0;
        while (matched < 3 && c == kMark[matched]) {
            token.push_back(static_cast<char>(c));
            ++matched;
            c = buffer.snextc();
        }
        if (matched == 3)
            token.clear();
    }
    if (token.empty()) {
        bool afterCarriageReturn = false;
        while (c != Traits::eof() && IsSpace(c)) {
            if (c == '\r' || (c == '\n' && !afterCarriageReturn))
                ++m_line;
            afterCarriageReturn = c == '\r';
            c = buffer.snextc();
        }
        if (c == Traits::eof()) {
            // The end is reported where the text ended, not on the empty line
            // after a final line end.
            m_stopped = true;
            m_tokenLine = m_lastTokenLine;
            return std::nullopt;
        }
    }
    m_tokenLine = m_line;
    m_lastTokenLine = m_line;
    while (c != Traits::eof() && !IsSpace(c)) {
        if (token.size() == kMaxTokenLength) {
            m_tooLong = true;
            m_stopped = true;
            return token;
        }
        token.push_back(static_cast<char>(c));
        c = buffer.snextc();
    }
    return token;
}

} // namespace tulve
