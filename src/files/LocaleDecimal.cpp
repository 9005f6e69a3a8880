/*
 * Converts a typed number by respelling it for the C locale and giving the result to
 * std::from_chars. ParseLocaleDecimal trims the text, ToCLocale checks its form while copying it,
 * and Converted makes the double. The copy goes into a fixed ShortText first; only if that
 * overflows is the text scanned again into a std::string.
 */
#include "files/LocaleDecimal.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tulve {

namespace {

// White space as QChar::isSpace() has it: the ASCII controls, NEL, and the
// Unicode space, line and paragraph separators.
bool IsSpace(char16_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    // An empty symbol would match everywhere and consume nothing, so it counts as absent.
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// The locale's exponential, its letters in either case.
bool StartsWithExponential(std::u16string_view text, std::u16string_view exponential)
{
    if (exponential.empty() || text.size() < exponential.size())
        return false;
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
    for (std::size_t i = 0; i < exponential.size(); ++i)
        if (lower(text[i]) != lower(exponential[i]))
            return false;
    return true;
}

// Copies the number into `out` in the C locale's spelling; false on anything
// that is not part of such a number.
template <typename Out>
bool ToCLocale(std::u16string_view text, const DecimalSymbols& symbols, Out& out)
{
    auto sign = [&](std::u16string_view& rest) {
        // The locale's signs come first, as they may be longer than one code unit. A plus is
        // dropped because std::from_chars takes none in front of a number. At most one sign is
        // consumed: in "--5" the second is left over and the text is refused.
        if (StartsWith(rest, symbols.MinusSign)) {
            rest.remove_prefix(symbols.MinusSign.size());
            out.push_back('-');
        } else if (StartsWith(rest, symbols.PlusSign)) {
            rest.remove_prefix(symbols.PlusSign.size());
        } else if (!rest.empty() && (rest[0] == u'-' || rest[0] == u'+' || rest[0] == u'\u2212')) {
            if (rest[0] != u'+')
                out.push_back('-');
            rest.remove_prefix(1);
        }
    };
    auto digits = [&](std::u16string_view& rest) {
        std::size_t n = 0;
        while (n < rest.size() && rest[n] >= u'0' && rest[n] <= u'9')
            out.push_back(static_cast<char>(rest[n++]));
        rest.remove_prefix(n);
        return n;
    };
    std::u16string_view rest = text;
    sign(rest);
    std::size_t mantissa = digits(rest);
    // With a decimal comma, "-1,5E+3" becomes "-1.5e3": the sign and "1" are copied, the comma
    // turns into a full stop, "5" brings the mantissa to two digits, and the exponent loses its
    // plus.
    if (StartsWith(rest, symbols.DecimalPoint)) {
        rest.remove_prefix(symbols.DecimalPoint.size());
        out.push_back('.');
        mantissa += digits(rest);
    }
    // Digits on one side of the separator are enough: ".5" and "5." pass, "." alone does not.
    if (mantissa == 0)
        return false;
    if (!rest.empty()) {
        if (rest[0] == u'e' || rest[0] == u'E')
            rest.remove_prefix(1);
        else if (StartsWithExponential(rest, symbols.Exponential))
            rest.remove_prefix(symbols.Exponential.size());
        else
            return false;
        out.push_back('e');
        sign(rest);
        if (digits(rest) == 0)
            return false;
    }
    // Digits in the exponent may be followed by nothing, so "1e5.2" fails here.
    return rest.empty();
}

// A fixed buffer that refuses to grow: longer texts take the string's way.
struct ShortText
{
    char Data[64];
    std::size_t Size = 0;
    bool Full = false;
    void push_back(char c)
    {
        // Exactly 64 characters still fit; the 65th sets Full. Later characters are dropped, but
        // the scan goes on, so the form of a long text is still checked to its end.
        if (Size == sizeof Data)
            Full = true;
        else
            Data[Size++] = c;
    }
};

std::optional<double> Converted(const char* begin, const char* end)
{
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // An out-of-range number such as "1e999" comes back as an error code, and a partly read one as
    // a pointer short of the end.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ParseLocaleDecimal(std::u16string_view text, const DecimalSymbols& symbols)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    ShortText quick;
    if (!ToCLocale(text, symbols, quick))
        return std::nullopt;
    if (!quick.Full)
        return Converted(quick.Data, quick.Data + quick.Size);
    std::string full;
    // The result needs no check, as the first scan has already accepted the same text.
    ToCLocale(text, symbols, full);
    return Converted(full.data(), full.data() + full.size());
}

} // namespace tulve
