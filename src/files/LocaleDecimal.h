#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tulve {

// The symbols of a desktop locale that a typed number may use, in UTF-16 as a
// QLocale gives them (decimalPoint(), negativeSign(), positiveSign(),
// exponential()). The defaults are those of the C locale.
struct DecimalSymbols
{
    std::u16string DecimalPoint = u".";
    std::u16string MinusSign = u"-";
    std::u16string PlusSign = u"+";
    std::u16string Exponential = u"e";

    bool operator==(const DecimalSymbols&) const = default;
};

// A number typed into a control, in UTF-16 as a QString holds it, read as
// QLocale::toDouble() with QLocale::RejectGroupSeparator reads it for locales
// that write ASCII digits: white space around it (as QString::trimmed() drops
// it), an optional sign (the locale's, ASCII "-" or "+", or U+2212 MINUS SIGN),
// ASCII digits with at most one of the locale's decimal separator, an optional
// exponent ("e", "E" or the locale's exponential, then an optional sign and
// digits; QLocale takes only some of these under some locales, "1E5" but not
// "1e5" under Swedish, and none is ambiguous). Anything else is refused: a group
// separator (so that "1,5" typed under a locale whose separator is a full stop
// is not read as 15), a second separator, "nan", "inf", and numbers beyond the
// range of double. The nearest double, as std::from_chars gives it. Locales
// with digits of their own (Arabic, say) are QLocale's to read.
//
// One scan of the text and one std::from_chars; no allocation for texts of up
// to 64 code units.
std::optional<double> ParseLocaleDecimal(std::u16string_view text, const DecimalSymbols& symbols);

} // namespace tulve
