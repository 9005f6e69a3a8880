#pragma once

#include <string>

namespace tulve {

// The precisions FormatFigure accepts: a figure is rounded on the value's
// first 40 significant digits (or all of them, for what looks like a tie), so
// it can show at most 39.
inline constexpr int kMinFigurePrecision = 1;
inline constexpr int kMaxFigurePrecision = 39;

// The general number format of every reported figure: `precision` significant
// digits (8 in the report, 6 in the data grid), fixed notation for decimal
// exponents from -3 to `precision`, otherwise a mantissa and "E" with a signed
// exponent of at least three digits ("1.2345679E008", "1.234E-005").
//
// The exact binary value is rounded, an exact tie away from zero:
// 12.0078125 gives "12.007813". Negative zero gives "0"; not-a-number "NAN";
// infinities "INF" and "-INF". `decimalSeparator` replaces the full stop.
// Throws std::invalid_argument for a precision outside kMinFigurePrecision to
// kMaxFigurePrecision, whatever the value.
std::string FormatFigure(double value, int precision = 8, char decimalSeparator = '.');

// Appends one space, then more until the text is at least 11 characters long,
// so that the report's columns stay aligned.
std::string PadFigure(std::string text);

} // namespace tulve
