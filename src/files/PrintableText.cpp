/*
 * Turns arbitrary bytes into text that fits in a one-line message. Utf8SequenceLength judges one
 * position at a time, and the other two functions walk a string by its answer, treating a 0 as a
 * single bad byte. Printable picks the cut on the raw token first and escapes afterwards, so the
 * limit counts characters of the token and the escaped result may be longer.
 */
#include "files/PrintableText.h"

#include <algorithm>

namespace tulve {

namespace {

void AppendEscaped(std::string& out, unsigned char c)
{
    static const char* hex = "0123456789ABCDEF";
    out += "\\x";
    out.push_back(hex[c >> 4]);
    out.push_back(hex[c & 15]);
}

// The bounds check makes a sequence cut off by the end of the text fail here, so callers may pass
// positions past the end.
bool Continuation(std::string_view text, std::size_t at, unsigned char low = 0x80,
                  unsigned char high = 0xBF)
{
    if (at >= text.size())
        return false;
    const auto c = static_cast<unsigned char>(text[at]);
    return c >= low && c <= high;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    // The second byte's range rules out overlong forms, surrogates and code
    // points beyond U+10FFFF, as the Unicode standard's table of well-formed
    // sequences gives them.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    std::size_t length = 0;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (!Continuation(text, at + 1, low, high))
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!Continuation(text, at + i))
            return 0;
    return length;
}

std::string Printable(const std::string& token)
{
    // Counted in characters, so that a long token is never cut inside one.
    constexpr std::size_t kShown = 40;
    std::size_t end = 0;
    // A malformed byte has length 0; raising it to 1 counts it as one character and keeps the loop
    // moving.
    for (std::size_t shown = 0; end < token.size() && shown < kShown; ++shown)
        end += std::max<std::size_t>(Utf8SequenceLength(token, end), 1);
    std::string out = PrintableName(std::string_view(token).substr(0, end));
    if (end < token.size())
        out += "...";
    return out;
}

std::string PrintableName(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // name[i + 1] is read only once length == 2 has proved that it exists.
        const std::size_t length = Utf8SequenceLength(name, i);
        // C1 controls (U+0080 to U+009F) steer terminals as C0 ones do.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(name[i + 1]) < 0xA0;
        // Only one byte is passed over, so the next is judged afresh: E2 82 41 gives \xE2\x82A.
        if (length == 0 || c < 0x20 || c == 0x7f) {
            AppendEscaped(out, c);
            ++i;
        } else if (c1) {
            AppendEscaped(out, c);
            AppendEscaped(out, static_cast<unsigned char>(name[i + 1]));
            i += 2;
        } else {
            out.append(name.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace tulve
