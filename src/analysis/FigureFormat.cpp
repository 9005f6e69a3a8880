#include "analysis/FigureFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace tulve {

namespace {

// A double's exact decimal expansion has at most 767 significant digits, so
// printing that many leaves nothing rounded: the digits below are the value's
// own, which is what lets an exact tie be told from a near one. Printing them
// all is slow, so 40 digits are tried first; they decide every case but one
// that looks like a tie, where the exact digits are fetched. The digit after
// the last one shown must lie among the 40.
constexpr int kExactDigits = 767;
constexpr int kFastDigits = 40;
static_assert(kMaxFigurePrecision < kFastDigits && kFastDigits <= kExactDigits);

struct Digits
{
    std::string Mantissa; // the significant digits, the first not 0
    int Exponent = 0;     // value = 0.Mantissa x 10^Exponent
};

Digits ScientificDigits(double magnitude, int count)
{
    char buffer[kExactDigits + 32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, count - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    Digits out;
    out.Mantissa.reserve(static_cast<std::size_t>(count));
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            out.Mantissa.push_back(c);
    out.Exponent = std::atoi(std::string(text.substr(e + 1)).c_str()) + 1;
    return out;
}

Digits RoundedDigits(double magnitude, int precision)
{
    const auto cut = static_cast<std::size_t>(precision);
    Digits digits = ScientificDigits(magnitude, kFastDigits);
    const std::string& d = digits.Mantissa;
    if (d[cut] == '5' && d.find_first_not_of('0', cut + 1) == std::string::npos)
        digits = ScientificDigits(magnitude, kExactDigits);

    Digits out;
    out.Mantissa = digits.Mantissa.substr(0, cut);
    out.Exponent = digits.Exponent;
    // Round half away from zero on the exact digits: a first dropped digit of 5
    // or more always rounds up, whether the rest is zero (a tie) or not.
    if (digits.Mantissa[cut] >= '5') {
        int i = precision - 1;
        for (; i >= 0; --i) {
            if (out.Mantissa[static_cast<std::size_t>(i)] == '9') {
                out.Mantissa[static_cast<std::size_t>(i)] = '0';
            } else {
                ++out.Mantissa[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            out.Mantissa.insert(out.Mantissa.begin(), '1');
            out.Mantissa.pop_back();
            ++out.Exponent;
        }
    }
    return out;
}

} // namespace

std::string FormatFigure(double value, int precision, char decimalSeparator)
{
    if (precision < kMinFigurePrecision || precision > kMaxFigurePrecision)
        throw std::invalid_argument(
            "A figure's precision must be 1 to 39 significant digits, not " +
            std::to_string(precision) + ".");
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0.0)
        return "0";

    const Digits d = RoundedDigits(std::fabs(value), precision);
    std::string mantissa = d.Mantissa;
    while (!mantissa.empty() && mantissa.back() == '0')
        mantissa.pop_back();

    std::string out = value < 0 ? "-" : "";
    const int e = d.Exponent;
    if (e >= -3 && e <= precision) {
        if (e <= 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-e), '0');
            out += mantissa;
        } else {
            const auto integerDigits = static_cast<std::size_t>(e);
            if (mantissa.size() <= integerDigits) {
                out += mantissa;
                out.append(integerDigits - mantissa.size(), '0');
            } else {
                out += mantissa.substr(0, integerDigits);
                out += decimalSeparator;
                out += mantissa.substr(integerDigits);
            }
        }
        return out;
    }

    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += decimalSeparator;
        out += mantissa.substr(1);
    }
    out += 'E';
    int shown = e - 1;
    if (shown < 0) {
        out += '-';
        shown = -shown;
    }
    std::string exponent = std::to_string(shown);
    if (exponent.size() < 3)
        exponent.insert(0, 3 - exponent.size(), '0');
    out += exponent;
    return out;
}

std::string PadFigure(std::string text)
{
    text += ' ';
    if (text.size() < 11)
        text.append(11 - text.size(), ' ');
    return text;
}

} // namespace tulve
