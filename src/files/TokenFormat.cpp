#include "files/TokenFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// Whether a token that from_chars found outside the range of a float lies
// below it (it then rounds to zero, as formatted extraction of a tiny value
// does) rather than above it. Decided from the place of the first significant
// digit and the exponent, never from the spelling: "1e309" and a 1 with 310
// zeros and "e-1" are the same number.
bool BelowFloatRange(std::string_view token)
{
    const std::size_t e = token.find_first_of("eE");
    const std::string_view mantissa = token.substr(0, e);
    // Saturated well beyond any float exponent, and far from overflowing when
    // the mantissa's length (at most a token's) is added.
    constexpr long long kSaturated = 1'000'000'000'000LL;
    long long exponent = 0;
    if (e != std::string_view::npos) {
        std::size_t i = e + 1;
        const bool negative = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '-' || token[i] == '+'))
            ++i;
        for (; i < token.size(); ++i)
            exponent = std::min(kSaturated, exponent * 10 + (token[i] - '0'));
        if (negative)
            exponent = -exponent;
    }
    const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] < '1' || mantissa[i] > '9')
            continue;
        // The decimal order of the first significant digit.
        const long long order =
            i < point ? static_cast<long long>(point - i - 1) : -static_cast<long long>(i - point);
        return order + exponent < 0;
    }
    return true; // only zeros: zero, whatever the exponent
}

} // namespace

namespace {

// The designed reading: the token straight to single precision, with tiny
// values rounded to zero.
std::optional<float> ParseAsFloat(std::string_view token)
{
    float value = 0.0f;
    const char* end = token.data() + token.size();
    const auto result = std::from_chars(token.data(), end, value, std::chars_format::general);
    if (result.ptr != end)
        return std::nullopt;
    // from_chars rounds to subnormals itself and reports out of range only
    // where the nearest float would be zero or infinite.
    if (result.ec == std::errc::result_out_of_range) {
        if (BelowFloatRange(token))
            return token.front() == '-' ? -0.0f : 0.0f;
        return std::nullopt;
    }
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<float> ParseFileValue(std::string_view token, double* typed)
{
    token = WithoutPlus(token);
    if (token.empty())
        return std::nullopt;
    // Only decimal digits, signs, points and exponents: from_chars would also
    // take "inf", "nan" and "infinity", which are no measurement.
    for (char c : token)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    const char* end = token.data() + token.size();
    double exact = 0.0;
    const auto result = std::from_chars(token.data(), end, exact, std::chars_format::general);
    if (result.ptr != end)
        return std::nullopt;
    if (result.ec == std::errc() && exact == 0.0) {
        if (typed)
            *typed = exact;
        return static_cast<float>(exact); // keeps the sign of "-0"
    }
    const double magnitude = std::fabs(exact);
    if (result.ec == std::errc() && magnitude < std::numeric_limits<float>::max() &&
        magnitude >= std::numeric_limits<float>::min()) {
        // Rounding the nearest double to float gives the nearest float except
        // where the double lies exactly halfway between two floats (every
        // such midpoint is a double, so no other double can lie across one):
        // only then is the token read again, straight to float. In the normal
        // range of floats a midpoint is a double whose 29 mantissa bits
        // beyond a float's are 1 and 28 zeros.
        std::uint64_t bits = 0;
        std::memcpy(&bits, &exact, sizeof bits);
        constexpr std::uint64_t kBeyondFloat = (std::uint64_t{1} << 29) - 1;
        constexpr std::uint64_t kHalfway = std::uint64_t{1} << 28;
        if (typed)
            *typed = exact;
        if ((bits & kBeyondFloat) != kHalfway)
            return static_cast<float>(exact);
        return ParseAsFloat(token);
    }
    // Beyond the largest float, below its normal range (where a float has
    // fewer digits and zero is not far) or beyond double's own range: rare
    // enough to take the designed reading's own way.
    const std::optional<float> value = ParseAsFloat(token);
    if (value && typed)
        *typed = result.ec == std::errc() ? exact : static_cast<double>(*value);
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
    // NUL bytes too: no text holds them, and at the start of an exchange
    // file they would make it look like UTF-16 or UTF-32 text to the reader.
    auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
               c == '\0';
    };
    // A leading zero-width no-break space is the byte-order mark's bytes: at
    // the start of an exchange file the reader would skip it as one.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    while (reference.substr(0, kMark.size()) == kMark)
        reference.remove_prefix(kMark.size());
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
    // Marks that the dropped bytes before them had hidden.
    while (out.rfind(kMark, 0) == 0)
        out.erase(0, kMark.size());
    if (out.empty())
        return "-";
    // The bytes of UTF-16's byte-order marks, which are no UTF-8, would make
    // an exchange file that begins with them read as UTF-16 text.
    if (out.rfind("\xFF\xFE", 0) == 0 || out.rfind("\xFE\xFF", 0) == 0)
        out.insert(out.begin(), '_');
    return out;
}

} // namespace tulve
