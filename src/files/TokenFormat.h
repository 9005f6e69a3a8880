#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tulve {

// A value as project and exchange files hold it: printf's %g with 6 significant
// digits when that reads back (ParseFileValue) as the same float, otherwise with
// 7, 8 or 9, the first that does; the exponent form follows %g's rule for the
// precision used. Decimal point always a full stop. Values of up to 6
// significant digits are written as with %g alone; every value reads back
// exactly.
inline constexpr int kFileDigits = 6;
inline constexpr int kRoundTripDigits = 9;
std::string FormatFileValue(float value);

// A whole token as a value of a file: an optional sign, digits, an optional
// fraction and exponent. Refuses anything else, and values that are not finite
// in single precision. The float is the token's nearest, as a direct decimal
// to single-precision conversion gives it; `typed`, when given, receives the
// token's nearest double, the value as it was typed (0 below the range of
// double). One scan of the token and one conversion nearly always.
std::optional<float> ParseFileValue(std::string_view token, double* typed = nullptr);

// A whole token as a decimal integer.
std::optional<long long> ParseFileInteger(std::string_view token);

// A site reference in the form that reads back as one word: single words stay
// as they are, an empty or blank reference becomes "-", surrounding white space
// is dropped and each inner run of white space becomes "_". A leading U+FEFF
// (the bytes of a byte-order mark) is dropped, as the reader skips those bytes
// at the start of a file. NUL bytes count as white space, and a reference
// that begins with the bytes of a UTF-16 byte-order mark (FF FE or FE FF, no
// UTF-8) gets a leading "_": at the start of an exchange file either would make
// the reader take the file for UTF-16 or UTF-32 text.
std::string SiteReferenceForFile(std::string_view reference);

} // namespace tulve
