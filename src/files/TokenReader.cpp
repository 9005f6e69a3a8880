#include "files/TokenReader.h"

#include <cstring>
#include <ios>
#include <istream>
#include <system_error>

namespace tulve {

namespace {

// Large enough that a read(2) per block costs nothing beside the parsing, and
// that a token of the longest length and one byte more always fit.
constexpr std::size_t kBlock = std::size_t{1} << 18;
constexpr std::size_t kCapacity = kBlock + TokenReader::kMaxTokenLength + 1;

bool IsSpace(unsigned char c)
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

// The encoding of text whose first bytes are these, when it is UTF-16 or
// UTF-32: by its byte-order mark, or by the NUL bytes beside the first
// character, which text of ours (digits, letters) always has in those forms
// and a text file of single bytes never has.
std::string WideEncodingOf(const unsigned char* b, std::size_t size)
{
    if (size >= 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                      (b[0] == 0 && b[1] == 0 && b[2] == 0xFE && b[3] == 0xFF)))
        return "UTF-32";
    if (size >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF)))
        return "UTF-16";
    if (size >= 4 && b[0] != 0 && b[1] == 0 && b[2] == 0 && b[3] == 0)
        return "UTF-32";
    if (size >= 4 && b[0] == 0 && b[1] == 0 && b[2] == 0 && b[3] != 0)
        return "UTF-32";
    if (size >= 2 && b[0] != 0 && b[1] == 0 && (size < 4 || (b[2] != 0 && b[3] == 0)))
        return "UTF-16";
    if (size >= 2 && b[0] == 0 && b[1] != 0 && (size < 4 || (b[2] == 0 && b[3] != 0)))
        return "UTF-16";
    return {};
}

} // namespace

TokenReader::TokenReader(std::istream& in, std::int64_t firstLine)
    : m_in(in), m_buffer(new char[kCapacity]), m_line(firstLine), m_tokenLine(firstLine),
      m_lastTokenLine(firstLine)
{}

TokenReader::~TokenReader() = default;

bool TokenReader::Refill(std::size_t& keep)
{
    if (m_sourceDone)
        return false;
    std::streambuf* source = m_in.rdbuf();
    if (!source) {
        m_sourceDone = true;
        return false;
    }
    if (keep > 0) {
        std::memmove(m_buffer.get(), m_buffer.get() + keep, m_end - keep);
        m_end -= keep;
        m_begin -= keep;
        keep = 0;
    }
    // A file stream's buffer throws on a failed read(2) (a device that reports
    // an I/O error, say), whatever the stream's exception mask.
    std::streamsize got = 0;
    try {
        got =
            source->sgetn(m_buffer.get() + m_end, static_cast<std::streamsize>(kCapacity - m_end));
    } catch (const std::ios_base::failure& failure) {
        m_readError = ReadFailureReason(failure);
        m_sourceDone = true;
        m_stopped = true;
        return false;
    }
    if (got <= 0) {
        m_sourceDone = true;
        return false;
    }
    m_end += static_cast<std::size_t>(got);
    return true;
}

void TokenReader::Start()
{
    m_started = true;
    std::size_t keep = 0;
    while (m_end < 4 && Refill(keep)) {
    }
    if (m_stopped)
        return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_buffer.get());
    m_wideEncoding = WideEncodingOf(bytes, m_end);
    if (!m_wideEncoding.empty()) {
        m_stopped = true;
        return;
    }
    // Windows editors often begin a UTF-8 file with a byte-order mark; it is
    // no part of the first token. Bytes of a mark cut short stay in it.
    if (m_end >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        m_begin = 3;
}

std::optional<std::string> TokenReader::Next()
{
    const std::optional<std::string_view> token = NextView();
    if (!token)
        return std::nullopt;
    return std::string(*token);
}

std::optional<std::string_view> TokenReader::NextView()
{
    m_tooLong = false;
    if (!m_started)
        Start();
    if (m_stopped) {
        m_tokenLine = m_readError.empty() ? m_lastTokenLine : m_line;
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(m_buffer.get());
    // White space up to the token, counting line ends across refills.
    for (;;) {
        while (m_begin < m_end && IsSpace(data[m_begin])) {
            const unsigned char c = data[m_begin];
            if (c == '\r' || (c == '\n' && !m_afterCarriageReturn))
                ++m_line;
            m_afterCarriageReturn = c == '\r';
            ++m_begin;
        }
        if (m_begin < m_end)
            break;
        std::size_t keep = m_begin;
        if (!Refill(keep)) {
            // The end is reported where the text ended, not on the empty line
            // after a final line end.
            m_stopped = true;
            m_tokenLine = m_readError.empty() ? m_lastTokenLine : m_line;
            return std::nullopt;
        }
    }
    m_afterCarriageReturn = false;
    m_tokenLine = m_line;
    m_lastTokenLine = m_line;
    std::size_t end = m_begin;
    for (;;) {
        while (end < m_end && !IsSpace(data[end]) && end - m_begin < kMaxTokenLength)
            ++end;
        if (end - m_begin == kMaxTokenLength) {
            // One byte more decides whether the token goes on past the limit.
            std::size_t keep = m_begin;
            if (end == m_end) {
                const std::size_t offset = end - m_begin;
                Refill(keep);
                end = m_begin + offset;
            }
            if (m_stopped && !m_readError.empty())
                return std::nullopt;
            if (end < m_end && !IsSpace(data[end])) {
                m_tooLong = true;
                m_stopped = true;
            }
            break;
        }
        if (end < m_end)
            break;
        // The token runs to the end of what was read: move it to the front
        // and read on.
        const std::size_t offset = end - m_begin;
        std::size_t keep = m_begin;
        if (!Refill(keep)) {
            if (!m_readError.empty())
                return std::nullopt;
            end = m_begin + offset;
            break;
        }
        end = m_begin + offset;
    }
    const std::string_view token(m_buffer.get() + m_begin, end - m_begin);
    m_begin = end;
    return token;
}

} // namespace tulve
