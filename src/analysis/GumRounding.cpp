#include "analysis/GumRounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tulve {

namespace {

// The shortest decimal form of |value| as its digits and the exponent of the
// first one: 4412.6 gives "44126" and 3.
struct Decimal
{
    std::string Digits;
    int Exponent = 0;
};

Decimal DecimalOf(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const std::string text(buffer, result.ptr);
    const auto e = text.find('e');
    Decimal d;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.Digits.push_back(text[i]);
    d.Exponent = std::atoi(text.c_str() + e + 1);
    return d;
}

// |value| in whole units of 10^exponent, rounded half up on the first digit
// dropped, without leading zeros ("0" for nothing).
std::string UnitsOf(double value, int exponent)
{
    if (value == 0)
        return "0";
    const Decimal d = DecimalOf(value);
    // Digit i stands for 10^(Exponent - i); keep those with Exponent - i >= exponent.
    const int keep = d.Exponent - exponent + 1;
    if (keep <= 0)
        return keep == 0 && d.Digits[0] >= '5' ? "1" : "0";
    const auto kept = static_cast<std::size_t>(keep);
    std::string digits = d.Digits.substr(0, kept);
    digits.append(kept - digits.size(), '0');
    if (kept < d.Digits.size() && d.Digits[kept] >= '5') {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    return digits;
}

std::string Rounded(double value, int exponent)
{
    if (!std::isfinite(value))
        return "-";
    std::string digits = UnitsOf(value, exponent);
    const bool zero = digits == "0";
    std::string text;
    if (exponent >= 0) {
        text = zero ? "0" : digits + std::string(static_cast<std::size_t>(exponent), '0');
    } else {
        const auto decimals = static_cast<std::size_t>(-exponent);
        if (digits.size() <= decimals)
            digits.insert(0, decimals + 1 - digits.size(), '0');
        text = digits.substr(0, digits.size() - decimals) + "." +
               digits.substr(digits.size() - decimals);
    }
    return value < 0 && !zero ? "-" + text : text;
}

} // namespace

int LastSignificantExponent(double value, int digits)
{
    if (!std::isfinite(value) || value == 0)
        return 1 - digits;
    const int exponent = DecimalOf(value).Exponent - digits + 1;
    // A carry into a new first digit (9.96 to "10") leaves one digit more.
    return UnitsOf(value, exponent).size() > static_cast<std::size_t>(digits) ? exponent + 1
                                                                              : exponent;
}

std::string RoundSignificant(double value, int digits)
{
    if (!std::isfinite(value))
        return "-";
    if (value == 0)
        return "0"; // a limit at 0 is exact, not a figure with digits

    const std::string text = Rounded(value, LastSignificantExponent(value, digits));
    return text;
}

std::string RoundAtExponent(double value, int exponent)
{
    return Rounded(value, exponent);
}

} // namespace tulve
