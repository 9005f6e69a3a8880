#include "files/TokenFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tulve {

std::string FormatFileValue(float value)
{
    // Six digits as always where they are enough, so that files of short
    // values look as they did; otherwise the first precision that reads back
    // as the same float. Nine always does: 9 significant digits tell any two
    // floats apart.
    char buffer[64];
    for (int precision = kFileDigits; precision <= kRoundTripDigits; ++precision) {
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, precision);
        const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
        if (precision == kRoundTripDigits || ParseFileValue(text) == value)
            return std::string(text);
    }
    return {};
}

namespace {

std::string_view WithoutPlus(std::string_view token)
{
    // Formatted extraction takes a leading plus sign; from_chars does not.
    if (token.size() > 1 && token[0] == '+' && token[1] != '-' && token[1] != '+')
        token.remove_prefix(1);
    return token;
}

bool NegativeExponent(std::string_view token)
{
    const std::size_t e = token.find_first_of("eE");
    return e != std::string_view::npos && e + 1 < token.size() && token[e + 1] == '-';
}

} // namespace

std::optional<float> ParseFileValue(std::string_view token)
{
    token = WithoutPlus(token);
    if (token.empty())
        return std::nullopt;
    // Only decimal digits, signs, points and exponents: from_chars would also
    // take "inf", "nan" and "infinity", which are no measurement.
    for (char c : token)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    float value = 0.0f;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, std::chars_format::general);
    if (result.ptr != end)
        return std::nullopt;
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a float is a zero or a subnormal, still a finite value;
        // too large is not.
        double wide = 0.0;
        const auto again = std::from_chars(token.data(), end, wide, std::chars_format::general);
        if (again.ec == std::errc() && std::fabs(wide) <= std::numeric_limits<float>::max())
            return static_cast<float>(wide);
        if (again.ec == std::errc::result_out_of_range && NegativeExponent(token))
            return token.front() == '-' ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<long long> ParseFileInteger(std::string_view token)
{
    token = WithoutPlus(token);
    long long value = 0;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value);
    if (token.empty() || result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

std::string SiteReferenceForFile(std::string_view reference)
{
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    std::string out;
    bool pendingGap = false;
    for (char c : reference) {
        if (isSpace(c)) {
            pendingGap = !out.empty();
            continue;
        }
        if (pendingGap)
            out.push_back('_');
        pendingGap = false;
        out.push_back(c);
    }
    return out.empty() ? std::string("-") : out;
}

} // namespace tulve
