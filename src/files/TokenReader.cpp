#include "files/TokenReader.h"

#include <istream>

namespace tulve {

namespace {

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

std::optional<std::string> TokenReader::Next()
{
    std::streambuf* buffer = m_in.rdbuf();
    m_tooLong = false;
    if (!buffer) {
        m_tokenLine = m_lastTokenLine;
        return std::nullopt;
    }
    int c = buffer->sgetc();
    while (c != std::char_traits<char>::eof() && IsSpace(c)) {
        if (c == '\n')
            ++m_line;
        c = buffer->snextc();
    }
    if (c == std::char_traits<char>::eof()) {
        // The end is reported where the text ended, not on the empty line
        // after a final line end.
        m_tokenLine = m_lastTokenLine;
        return std::nullopt;
    }
    m_tokenLine = m_line;
    m_lastTokenLine = m_line;
    std::string token;
    while (c != std::char_traits<char>::eof() && !IsSpace(c)) {
        if (token.size() < kMaxTokenLength)
            token.push_back(static_cast<char>(c));
        else
            m_tooLong = true;
        c = buffer->snextc();
    }
    return token;
}

std::string Printable(const std::string& token)
{
    constexpr std::size_t kShown = 40;
    std::string out;
    for (std::size_t i = 0; i < token.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(token[i]);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            static const char* hex = "0123456789ABCDEF";
            out += "\\x";
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    if (token.size() > kShown)
        out += "...";
    return out;
}

} // namespace tulve
